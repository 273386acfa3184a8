#pragma once
// Code that must never wait on main RAM or the instruction cache marks itself ITCM_CODE: on the
// console's ARM9 its section is one of .itcm.*, which the start-up copies into ITCM (platform/
// console/arm9.ld); on every other target it is ordinary code. Each marked function takes a
// section of its own, numbered, so that the linker still drops what nothing calls, and GCC never
// meets an inline function (merged across files) in one section with code that is not. GCC places
// a template's instances in sections of their own whatever it is told: a template is made to
// inline into a function that carries the mark.
//
// ARM_CODE marks what the BIOS calls in ARM state (the interrupt dispatcher): Thumb elsewhere on
// the console, and nothing on a host, which runs the same function.
#if defined(ARM9)
#define ITCM_SECTION_NAMED(n) __attribute__((section(".itcm." #n)))
#define ITCM_SECTION(n) ITCM_SECTION_NAMED(n)
#define ITCM_CODE ITCM_SECTION(__COUNTER__)
#define ARM_CODE __attribute__((target("arm")))
#else
#define ITCM_CODE
#define ARM_CODE
#endif
