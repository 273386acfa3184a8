#pragma once
// The console library's integer names. On arm-none-eabi int32_t is `long`, on the host `int`:
// both are exactly 32 bits, which is all the names promise.
#include <stdint.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;

typedef uint8_t uint8;
typedef uint16_t uint16;
typedef uint32_t uint32;
typedef int16_t int16;
typedef int32_t int32;

typedef volatile u16 vu16;
typedef volatile u32 vu32;

// The operations a C program calls too have C linkage, one name in both languages.
#ifdef __cplusplus
#define NDS_C_LINKAGE extern "C"
#else
#define NDS_C_LINKAGE
#endif

// A named constant, one line for both languages: C++'s is a constant expression.
#ifdef __cplusplus
#define NDS_CONSTANT inline constexpr
#else
#define NDS_CONSTANT static const
#endif
