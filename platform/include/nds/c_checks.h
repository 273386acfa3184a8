#pragma once
// What C++'s types refuse, refused in C too where the value is known when compiling: a constant
// argument out of its range, or a floating-point one where an integer belongs, fails to compile
// with a message that names it. A call to a function marked error that the compiler keeps is an
// error (GCC, the console's compiler); one that a constant condition drops costs nothing, and a
// value known only when running is not checked.
#ifndef __cplusplus
void nds_rgb15_level_out_of_range(void) __attribute__((error("RGB15: each level is 0 to 31")));
void nds_vram_bank_a_type_unknown(void)
    __attribute__((error("vramSetBankA: not a VRAM_A_TYPE (VRAM_A_LCD, VRAM_A_MAIN_BG, ...)")));
void nds_vram_bank_lcd_only(void)
    __attribute__((error("vramSetBankB, C and D: the kit maps the bank as _LCD only")));
void nds_div32_takes_integers(void)
    __attribute__((error("div32 takes integers, not floating-point values")));

// 0, or a refusal where x is a constant outside [low, high]; x is evaluated only if constant.
#define NDS_IN_RANGE(x, low, high, refuse)                                                         \
    ((__builtin_constant_p(x) && ((x) < (low) || (x) > (high))) ? (refuse(), 0) : 0)
// x, or a refusal where x is floating-point.
#define NDS_INTEGER(x, refuse)                                                                     \
    _Generic((x), float                                                                            \
             : (refuse(), 0), double                                                               \
             : (refuse(), 0), long double                                                          \
             : (refuse(), 0), default                                                              \
             : (x))
#endif
