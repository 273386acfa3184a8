/*
 * Keeps the table of back ends and the lookups over it: one row by name, the names for messages
 * and a listing for scripts. The lookups walk the same table in its order, so a new row reaches
 * them all once its maker is declared here. A row holds only a pointer to its maker, so reading
 * the table starts no machine.
 */
#include "machine/machine.h"

// Each back end's maker, defined in its own file (NAME_machine.cpp).
std::unique_ptr<Machine> makeSimMachine(const std::string& rom);
std::unique_ptr<Machine> makeDeSmuMEMachine(const std::string& rom);
std::unique_ptr<Machine> makeMelonDSMachine(const std::string& rom);

const std::vector<MachineKind>& machineKinds() {
    // Built on the first call and kept until exit, so the references that machineKind returns stay
    // valid.
    static const std::vector<MachineKind> kinds = {
        // No ARM7, and so no lid and no touch screen.
        {.name = "sim",
         .description = "the demo on the simulated console",
         .lag = 0,
         .bootsRom = false,
         .lidInterrupt = false,
         .touch = false,
         .emulator = "sim",
         .make = makeSimMachine},
        // Its "Lid Close/Open" button closes the lid, but opening it raises no interrupt.
        {.name = "desmume",
         .description = "the ROM in Debian's DeSmuME libretro core",
         .lag = 1,
         .bootsRom = true,
         .lidInterrupt = false,
         .touch = true,
         .emulator = "desmume",
         .make = makeDeSmuMEMachine},
        {.name = "melonds",
         .description = "the ROM in melonDS's WebAssembly core under Node.js",
         .lag = 1,
         .bootsRom = true,
         .lidInterrupt = true,
         .touch = true,
         .emulator = "melonds",
         .make = makeMelonDSMachine},
    };
    return kinds;
}

std::string machineNames(bool romBootersOnly) {
    std::string names;
    // The separator depends on names being empty, not on the row's position: with sim skipped,
    // desmume still gets no leading comma.
    for (const MachineKind& k : machineKinds())
        if (k.bootsRom || !romBootersOnly)
            names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

std::string machineList() {
    std::string list;
    // A row with no abilities still gets its line: sim gives "sim sim".
    for (const MachineKind& k : machineKinds())
        list += std::string(k.name) + " " + k.emulator + (k.bootsRom ? " boots-rom" : "") +
                (k.touch ? " touch" : "") + (k.lidInterrupt ? " lid-interrupt" : "") + "\n";
    return list;
}

const MachineKind& machineKind(const std::string& name) {
    // Comparing with a std::string matches the text, exactly and by case.
    for (const MachineKind& k : machineKinds())
        if (name == k.name)
            return k;
    throw UnknownMachine("unknown machine '" + name + "' (machines: " + machineNames() + ")");
}
