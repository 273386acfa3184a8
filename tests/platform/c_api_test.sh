#!/bin/sh
# C programs on the console: every public header either compiles from C, warning-free, or says
# that it is C++ only; a program that calls every operation links over the kit's layer object
# (each has C linkage); and C over the simulated console's back end says why it cannot be.
#   c_api_test.sh HOST_CC PLATFORM_DIR KIT_DIR
set -eu
host_cc=$1 platform=$2 kit=$3
cc=arm-none-eabi-gcc
arm9="-mcpu=arm946e-s -marm -DARM9"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cd "$platform/include"
for header in nds.h nds/*.h; do
    printf '#include <%s>\nint main(void) { return 0; }\n' "$header" >"$work/h.c"
    # shellcheck disable=SC2086
    if ! $cc $arm9 -std=c11 -Wall -Wextra -Werror -I"$platform/include" \
        -I"$platform/console/include" -c "$work/h.c" -o "$work/h.o" 2>"$work/err"; then
        grep -q "is C++ only; a C program includes nds.h" "$work/err" ||
            fail "$header from C: $(cat "$work/err")"
        echo "C++ only: $header"
    fi
done

cat >"$work/all.c" <<'C'
#include <nds.h>
#include <nds/timing.h>
#include <string.h>

ITCM_CODE static u32 frame(u16* screen, u32 n) {
    scanKeys();
    screen[n % SCREEN_PIXELS] = (keysHeld() & KEY_A) ? RGB15(31, 0, 0) : kWhite;
    return keysDown() + (u32)div32((int32)n, 3);
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    vramSetBankB(VRAM_B_LCD);
    vramSetBankC(VRAM_C_LCD);
    vramSetBankD(VRAM_D_LCD);
    dmaFillHalfWords(kWhite, VRAM_B, SCREEN_PIXELS * 2);
    dmaCopy(VRAM_B, VRAM_C, SCREEN_PIXELS * 2);
    memmove(VRAM_D + 1, VRAM_C, 33);
    memcpy(VRAM_D, VRAM_C + 1, 3);
    vramSetBankE(VRAM_E_MAIN_SPRITE);
    vramSetBankH(VRAM_H_SUB_BG);
    vramSetBankI(VRAM_I_SUB_SPRITE);
    const int bg = bgInitSub(1, BG_16_COLOURS, BG_MAP_256x256, 0, 1);
    bgGetMapPtr(bg)[0] = MAP_ENTRY(1, 1, 0, 2);
    bgGetGfxPtr(bg)[0] = 0x1234;
    bgSetScroll(bg, -3, 600);
    bgSetPriority(bg, 2);
    bgHide(bg);
    bgShow(bg);
    oamInit(OAM_SUB);
    oamSet(OAM_SUB, 3, -8, 190, 1, 2, SPRITE_SIZE_32x64, SPRITE_256_COLOURS, 4, 1, 0);
    oamHide(OAM_SUB, 3);
    oamUpdate(OAM_SUB);
    setBrightness(2, 8);
    videoSetModeSub(MODE_0_2D);
    videoSetMode(MODE_FB3);
    REG(MASTER_BRIGHT) = 0;
    startCycleCounter();
    for (u32 n = 0;; ++n) {
        swiWaitForVBlank();
        n += frame(VRAM_A, n) + readCycleCounter();
    }
}
C
# shellcheck disable=SC2086
$cc $arm9 -std=c11 -O2 -Wall -Wextra -Werror -ffunction-sections -fdata-sections \
    -I"$platform/include" -I"$platform/console/include" -c "$work/all.c" -o "$work/all.o" ||
    fail "a C program of every operation does not compile"
# shellcheck disable=SC2086
$cc $arm9 -nostartfiles -Wl,--gc-sections -Wl,--no-warn-rwx-segments -T "$kit/arm9.ld" \
    "$work/all.o" "$kit/vexlo-console.o" -o "$work/all.elf" 2>"$work/err" ||
    fail "a C program of every operation does not link: $(cat "$work/err")"

# Every register of nds/io.h's table at its own width, from C (REG) and from C++ (its typed
# value), read-only where its row says so: an access wider than the register stores over its
# neighbours. The rows are the table's own (NDS_IO_REGISTERS), never read off the header's text.
cat >"$work/widths.c" <<'C'
#include <nds.h>
#define CHECK(name, address, width, access)                                                        \
    _Static_assert(sizeof(REG(name)) * 8 == width, "REG(" #name ") is not its width");             \
    _Static_assert(name##_ADDR == (address) && name##_WIDTH == (width), #name "'s constants");
NDS_IO_REGISTERS(CHECK)
C
cat >"$work/widths.cpp" <<'C'
#include <nds.h>
template <typename T> constexpr int bitsOf(Register<T>) { return int(sizeof(T)) * 8; }
template <typename T> constexpr int bitsOf(ReadOnlyRegister<T>) { return -int(sizeof(T)) * 8; }
#define CHECK(name, at, width, access)                                                             \
    static_assert(bitsOf(name) == (NDS_READ_ONLY_##access ? -(width) : (width)),                   \
                  #name " is not its width, or not as read-only as its row");                     \
    static_assert(name.address == (at), #name "'s address");
NDS_IO_REGISTERS(CHECK)
C
# shellcheck disable=SC2086
$cc $arm9 -std=c11 -Wall -Wextra -Werror -I"$platform/include" -I"$platform/console/include" \
    -c "$work/widths.c" -o "$work/widths.o" 2>"$work/err" || fail "register widths from C: $(cat "$work/err")"
# shellcheck disable=SC2086
arm-none-eabi-g++ $arm9 -std=c++20 -Wall -Wextra -Werror -I"$platform/include" \
    -I"$platform/console/include" -fsyntax-only "$work/widths.cpp" 2>"$work/err" ||
    fail "register widths from C++: $(cat "$work/err")"
count=$(printf '#include <nds.h>\n#define COUNT(n, a, w, r) +1\nregisters = 0 NDS_IO_REGISTERS(COUNT)\n' |
    $cc $arm9 -I"$platform/include" -I"$platform/console/include" -E -P - | sed -n 's/^registers = //p' |
    tr -cd '+' | wc -c)
[ "$count" -gt 40 ] || fail "nds/io.h's table has $count registers"
echo "every register of nds/io.h's table ($count) is accessed at its own width from C and C++"

# A read-only register is refused for writing, from C and from C++, saying so; it reads as any.
printf '#include <nds.h>\nint main(void) { REG(KEYINPUT) = 0; return 0; }\n' >"$work/ro.c"
printf '#include <nds.h>\nint main() { writeReg(KEYINPUT, 0); return 0; }\n' >"$work/ro.cpp"
printf '#include <nds.h>\nint main() { writeReg(DIV_RESULT_L, readReg(DIV_NUMER_L)); return 0; }\n' >"$work/ro-bits.cpp"
# shellcheck disable=SC2086
if $cc $arm9 -std=c11 -I"$platform/include" -I"$platform/console/include" -fsyntax-only \
    "$work/ro.c" 2>"$work/err"; then
    fail "a write of KEYINPUT compiled in C"
fi
grep -q "read-only" "$work/err" || fail "a write of KEYINPUT in C said: $(cat "$work/err")"
for program in ro.cpp ro-bits.cpp; do
    # shellcheck disable=SC2086
    if arm-none-eabi-g++ $arm9 -std=c++20 -I"$platform/include" -I"$platform/console/include" \
        -fsyntax-only "$work/$program" 2>"$work/err"; then
        fail "$program: a write of a read-only register compiled in C++"
    fi
    grep -q "this register is read-only (RO in nds/io.h)" "$work/err" ||
        fail "$program: a write of a read-only register in C++ said: $(cat "$work/err")"
done
echo "a write of a read-only register fails to compile in C and C++, saying so"

# A register of one's own, declared as nds/io.h's rows are, from C and C++; a name that is no
# register is refused, naming what is missing.
cat >"$work/own.c" <<'C'
#include <nds.h>
NDS_REGISTER(BLDCNT, 0x04000050, 16, RW);
int main(void) { REG(BLDCNT) = 0; return REG(BLDCNT); }
C
cat >"$work/own.cpp" <<'C'
#include <nds.h>
NDS_REGISTER(BLDCNT, 0x04000050, 16, RW);
static_assert(BLDCNT_ADDR == 0x04000050 && BLDCNT_WIDTH == 16 && !BLDCNT_READ_ONLY);
int main() { writeReg(BLDCNT, 0); return readReg(BLDCNT); }
C
# shellcheck disable=SC2086
$cc $arm9 -std=c11 -Wall -Wextra -Werror -I"$platform/include" -I"$platform/console/include" \
    -fsyntax-only "$work/own.c" 2>"$work/err" || fail "a register of one's own from C: $(cat "$work/err")"
# shellcheck disable=SC2086
arm-none-eabi-g++ $arm9 -std=c++20 -Wall -Wextra -Werror -I"$platform/include" \
    -I"$platform/console/include" -fsyntax-only "$work/own.cpp" 2>"$work/err" ||
    fail "a register of one's own from C++: $(cat "$work/err")"
printf '#include <nds.h>\nint main(void) { return REG(BLDALPHA); }\n' >"$work/none.c"
# shellcheck disable=SC2086
if $cc $arm9 -std=c11 -I"$platform/include" -I"$platform/console/include" -fsyntax-only \
    "$work/none.c" 2>"$work/err"; then
    fail "REG of a name that is no register compiled"
fi
grep -q "BLDALPHA_WIDTH" "$work/err" || fail "REG of a name that is no register said: $(cat "$work/err")"

# The C library's printf and snprintf, which need a console and a heap the kit lacks, fail to link
# on one name that says where to turn.
printf '#include <nds.h>\n#include <stdio.h>\nint main(void) { char b[8]; snprintf(b, 8, "%%d", 5); printf("%%s", b); }\n' \
    >"$work/printf.c"
# shellcheck disable=SC2086
$cc $arm9 -O2 -c "$work/printf.c" -I"$platform/include" -I"$platform/console/include" -o "$work/printf.o"
# shellcheck disable=SC2086
if $cc $arm9 -nostartfiles -Wl,--gc-sections -Wl,--no-warn-rwx-segments -T "$kit/arm9.ld" \
    "$work/printf.o" "$kit/vexlo-console.o" -o "$work/printf.elf" 2>"$work/err"; then
    fail "a program calling printf linked"
fi
undefined=$(grep -o "undefined reference to [^ ]*" "$work/err" | sort -u)
[ "$undefined" = "undefined reference to \`the_kit_has_no_C_library_printf_heap_or_exit__use_textPrintf_or_textFormat_of_nds_text_h'" ] ||
    fail "a program calling printf: $(cat "$work/err")"

# In C, what C++'s types refuse: constants out of range and floating-point divisions, at -O0 and
# -O2, each with its message; the same calls with good constants and variables compile.
for case in "RGB15(32, 0, 0)|RGB15: each level is 0 to 31" "RGB15(0, 0, -1)|RGB15: each level" \
    "(vramSetBankA(5), 0)|vramSetBankA: not one of this bank's uses" \
    "(vramSetBankD(2), 0)|vramSetBankD: not one of" \
    "(vramSetBankB(VRAM_C_SUB_BG), 0)|vramSetBankB: not one of" \
    "(vramSetBankI(VRAM_H_SUB_BG), 0)|vramSetBankI: not one of" \
    "(vramSetBankF(VRAM_C_SUB_BG), 0)|vramSetBankF: not one of" \
    "(vramSetBankG(33), 0)|vramSetBankG: not one of" \
    "bgInit(4, BG_16_COLOURS, BG_MAP_256x256, 0, 1)|bgInit: the layer is 0 to 3" \
    "(oamSet(OAM_MAIN, 128, 0, 0, 0, 0, SPRITE_SIZE_8x8, SPRITE_16_COLOURS, 0, 0, 0), 0)|the sprite is 0 to 127" \
    "(setBrightness(1, 17), 0)|the level is -16" "(setBrightness(4, 0), 0)|the screens are 1" \
    "div32(7.9, 2.5)|div32 takes integers" "div32(7, 2.5f)|div32 takes integers" \
    "RGB15(31, n, 0) + div32(n, 2) + (vramSetBankA(VRAM_A_LCD), 0)|" \
    "(vramSetBankB(VRAM_B_MAIN_SPRITE_0x06420000), vramSetBankD(VRAM_D_SUB_SPRITE), vramSetBankI(VRAM_I_SUB_SPRITE), 0)|" \
    "(vramSetBankF(VRAM_F_MAIN_BG_0x06014000), vramSetBankG(VRAM_G_MAIN_SPRITE_0x06404000), vramSetBankG(VRAM_G_LCD), 0)|" \
    "bgInit(n % 4, BG_256_COLOURS, BG_MAP_512x512, 2, 1) + (setBrightness(3, -16), 0)|"; do
    call=${case%%|*} said=${case#*|}
    printf '#include <nds.h>\nstatic const u16 c[] = {RGB15(31, 0, 0)};\nint main(void) { int n = 5; return c[0] + %s; }\n' \
        "$call" >"$work/check.c"
    for level in -O0 -O2; do
        # shellcheck disable=SC2086
        if $cc $arm9 $level -std=c11 -Wall -Wextra -I"$platform/include" -I"$platform/console/include" \
            -c "$work/check.c" -o "$work/check.o" 2>"$work/err"; then
            [ -z "$said" ] || fail "C compiled $call at $level"
        else
            [ -n "$said" ] || fail "C refused $call at $level: $(cat "$work/err")"
            grep -q -F "$said" "$work/err" || fail "C's refusal of $call at $level: $(cat "$work/err")"
        fi
    done
done

# In C++, a format known when compiling holds only conversions textFormat takes; one known only
# when running compiles, and so does every conversion of the subset.
for case in 'textFormat(b, 8, "%f", 1.0)|a conversion it does not take' \
    'textPrintf(VRAM_A, 0, 0, kWhite, 0, "%d %n", 1, &n)|a conversion it does not take' \
    'textFormat(b, 8, "%ls", L"x")|a conversion it does not take' \
    'textFormat(b, 8, "%-05d %s %#x %c %p %%", n, "s", 3u, 65, b) + textFormat(b, 8, f) + textFormat(b, 8, "")|'; do
    call=${case%%|*} said=${case#*|}
    printf '#include <nds.h>\nint run(const char* f) { char b[8]; int n = 0; return %s; }\n' "$call" >"$work/format.cpp"
    # shellcheck disable=SC2086
    if arm-none-eabi-g++ $arm9 -std=c++20 -Wall -Wextra -I"$platform/include" \
        -I"$platform/console/include" -fsyntax-only "$work/format.cpp" 2>"$work/err"; then
        [ -z "$said" ] || fail "C++ compiled $call"
    else
        [ -n "$said" ] || fail "C++ refused $call: $(cat "$work/err")"
        grep -q -F "$said" "$work/err" || fail "C++'s refusal of $call: $(cat "$work/err")"
    fi
done

printf '#include <nds.h>\nint main(void) { return 0; }\n' >"$work/host.c"
if "$host_cc" -I"$platform/include" -I"$platform/host/include" -c "$work/host.c" \
    -o "$work/host.o" 2>"$work/err"; then
    fail "nds.h compiled from C over the simulated console"
fi
grep -q "C programs are built for the console only" "$work/err" ||
    fail "C over the simulated console: $(cat "$work/err")"
echo "every header compiles from C or says it is C++ only; every operation links from C"
