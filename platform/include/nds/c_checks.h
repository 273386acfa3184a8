#pragma once
// What C++'s types refuse, refused in C too where the value is known when compiling: a constant
// argument out of its range, or a floating-point one where an integer belongs, fails to compile
// with a message that names it. A call to a function marked error that the compiler keeps is an
// error (GCC, the console's compiler); one that a constant condition drops costs nothing, and a
// value known only when running is not checked.
#ifndef __cplusplus
void nds_rgb15_level_out_of_range(void) __attribute__((error("RGB15: each level is 0 to 31")));
#define NDS_BANK_TYPE_UNKNOWN(bank, BANK)                                                          \
    void nds_vram_bank_##bank##_type_unknown(void) __attribute__((                                 \
        error("vramSetBank" #BANK ": not one of this bank's uses (VRAM_" #BANK "_LCD, ...)")))
NDS_BANK_TYPE_UNKNOWN(a, A);
NDS_BANK_TYPE_UNKNOWN(b, B);
NDS_BANK_TYPE_UNKNOWN(c, C);
NDS_BANK_TYPE_UNKNOWN(d, D);
NDS_BANK_TYPE_UNKNOWN(e, E);
NDS_BANK_TYPE_UNKNOWN(f, F);
NDS_BANK_TYPE_UNKNOWN(g, G);
NDS_BANK_TYPE_UNKNOWN(h, H);
NDS_BANK_TYPE_UNKNOWN(i, I);
#undef NDS_BANK_TYPE_UNKNOWN
void nds_brightness_screens_unknown(void)
    __attribute__((error("setBrightness: the screens are 1 (main), 2 (sub) or 3 (both)")));
void nds_brightness_level_out_of_range(void)
    __attribute__((error("setBrightness: the level is -16 (black) to 16 (white)")));
void nds_background_layer_out_of_range(void) __attribute__((error("bgInit: the layer is 0 to 3")));
void nds_sprite_out_of_range(void) __attribute__((error("oamSet: the sprite is 0 to 127")));
void nds_div32_takes_integers(void)
    __attribute__((error("div32 takes integers, not floating-point values")));

// 0, or a refusal where x is a constant for which allowed (an expression of x) is false; x is
// evaluated only if constant.
#define NDS_REFUSE_UNLESS(x, allowed, refuse)                                                      \
    ((__builtin_constant_p(x) && !(allowed)) ? (refuse(), 0) : 0)
// 0, or a refusal where x is a constant outside [low, high].
#define NDS_IN_RANGE(x, low, high, refuse)                                                         \
    NDS_REFUSE_UNLESS(x, (x) >= (low) && (x) <= (high), refuse)
// x, or a refusal where x is floating-point.
#define NDS_INTEGER(x, refuse)                                                                     \
    _Generic((x), float                                                                            \
             : (refuse(), 0), double                                                               \
             : (refuse(), 0), long double                                                          \
             : (refuse(), 0), default                                                              \
             : (x))
#endif
