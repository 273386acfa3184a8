// vexlo-make-pictures OUT_DIR: each picture the demo can show (support/pictures.h), as
// OUT_DIR/NAME.screens in the both-screens dump format (vexlo-view --dump), for the checks written
// in other languages: the window and PNG checks (Python) and the web page's (JavaScript). Their
// names are the list of pictures there is.
#include "common/output_file.h"
#include "machine/screens.h"
#include "support/pictures.h"
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexlo-make-pictures OUT_DIR\n");
        return 2;
    }
    try {
        for (expected::Picture p : expected::kPictures) {
            uint8_t bytes[sizeof(Screens)];
            writeDump(expected::bothScreensOf(p), bytes);
            OutputFile out(std::string(argv[1]) + "/" + expected::nameOf(p) + ".screens");
            out.write(bytes, sizeof bytes);
            out.commit();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-make-pictures: %s\n", e.what());
        return 1;
    }
}
