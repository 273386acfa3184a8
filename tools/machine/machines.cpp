#include "machine.h"

// Each back end's maker, defined in its own file (NAME_machine.cpp).
std::unique_ptr<Machine> makeSimMachine(const std::string& rom);
std::unique_ptr<Machine> makeDeSmuMEMachine(const std::string& rom);
std::unique_ptr<Machine> makeMelonDSMachine(const std::string& rom);

const std::vector<MachineKind>& machineKinds() {
    static const std::vector<MachineKind> kinds = {
        // No ARM7, and so no lid.
        {"sim", "the demo on the simulated console", 0, false, false, makeSimMachine},
        // Its "Lid Close/Open" button closes the lid, but opening it raises no interrupt.
        {"desmume", "the ROM in Debian's DeSmuME libretro core", 1, true, false,
         makeDeSmuMEMachine},
        {"melonds", "the ROM in melonDS's WebAssembly core under Node.js", 1, true, true,
         makeMelonDSMachine},
    };
    return kinds;
}

std::string machineNames() {
    std::string names;
    for (const MachineKind& k : machineKinds())
        names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

const MachineKind& machineKind(const std::string& name) {
    for (const MachineKind& k : machineKinds())
        if (name == k.name)
            return k;
    throw UnknownMachine("unknown machine '" + name + "' (machines: " + machineNames() + ")");
}
