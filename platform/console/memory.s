@ memset, memcpy and memmove for the ARM9, in ITCM, safe on palette RAM, VRAM and OAM, which drop
@ 8-bit stores: every store there is a halfword or wider, and a lone byte (at an odd start or an
@ odd end) is merged into its halfword, read and written back. Elsewhere a lone byte is a byte.
@
@ memset: the framebuffer clear is most of a toggle frame, and VRAM takes a 32-bit store in 5 bus
@ cycles alone but 2 in a burst: bursts of 12 registers, four to a loop pass, leave one
@ non-sequential access every 48 bytes and a loop branch every 192, within 15% of the bus floor
@ (newlib's single-word stores take over twice that).
@
@ memcpy and memmove: source and destination at the same place in a word copy 32 bytes a pass
@ (ldm/stm) after a halfword head; 2 apart, by halfwords; an odd distance, by halfwords built from
@ two byte loads (loads of every width are whole from every memory). memmove copies from the end
@ down where the destination lies above an overlapping source, so that nothing is overwritten
@ before it is read.
    .syntax unified
    .arm

@ store_byte value, address: the byte in value (0-255, not r4 or r5) stored at address. In
@ palette RAM, VRAM and OAM (0x05000000-0x07FFFFFF) through its halfword, elsewhere as a byte.
@ Changes nothing but the flags.
    .macro store_byte value, address
    push {r4, r5}
    lsr r4, \address, #24
    sub r4, r4, #5
    cmp r4, #2
    strbhi \value, [\address]
    bhi 9f
    bic r4, \address, #1
    ldrh r5, [r4]
    tst \address, #1
    bicne r5, r5, #0xFF00
    orrne r5, r5, \value, lsl #8
    biceq r5, r5, #0xFF
    orreq r5, r5, \value
    strh r5, [r4]
9:  pop {r4, r5}
    .endm

    .section .itcm.memset, "ax"
    .global memset
    .type memset, %function
memset:                             @ r0 destination (returned), r1 value, r2 length
    mov r12, r0
    and r1, r1, #0xFF
    orr r1, r1, r1, lsl #8
    orr r1, r1, r1, lsl #16
    cmp r2, #0
    bxeq lr
    tst r12, #1
    beq 1f
    and r3, r1, #0xFF
    store_byte r3, r12
    add r12, r12, #1
    subs r2, r2, #1
    bxeq lr
1:  cmp r2, #2
    blo tail
    tst r12, #2
    strhne r1, [r12], #2
    subne r2, r2, #2
blocks:
    cmp r2, #192
    blo words
    push {r0, r4-r11, lr}           @ r0 comes back as the result
    mov r0, r1
    mov r3, r1
    mov r4, r1
    mov r5, r1
    mov r6, r1
    mov r7, r1
    mov r8, r1
    mov r9, r1
    mov r10, r1
    mov r11, r1
    mov lr, r1
1:  stmia r12!, {r0, r1, r3-r11, lr}
    stmia r12!, {r0, r1, r3-r11, lr}
    stmia r12!, {r0, r1, r3-r11, lr}
    stmia r12!, {r0, r1, r3-r11, lr}
    sub r2, r2, #192
    cmp r2, #192
    bhs 1b
    pop {r0, r4-r11, lr}
words:
    cmp r2, #4
    blo tail
    str r1, [r12], #4
    sub r2, r2, #4
    b words
tail:                               @ fewer than 4 bytes left
    cmp r2, #2
    strhhs r1, [r12], #2
    subhs r2, r2, #2
    cmp r2, #0
    bxeq lr
    and r3, r1, #0xFF
    store_byte r3, r12
    bx lr
    .size memset, . - memset

    .section .itcm.memcpy, "ax"
    .global memcpy
    .type memcpy, %function
    .global memmove
    .type memmove, %function

memcpy:                             @ r0 destination (returned), r1 source, r2 length
    mov r12, r0                     @ r12 and r1 walk; r0 is kept
forward:
    cmp r2, #0
    bxeq lr
    tst r12, #1
    beq 1f
    ldrb r3, [r1], #1
    store_byte r3, r12
    add r12, r12, #1
    subs r2, r2, #1
    bxeq lr
1:  eor r3, r12, r1                 @ the destination is even from here
    tst r3, #1
    bne forward_odd
    tst r3, #2
    bne forward_halves
    cmp r2, #2
    blo forward_tail
    tst r12, #2
    ldrhne r3, [r1], #2
    strhne r3, [r12], #2
    subne r2, r2, #2
    cmp r2, #32
    blo forward_words
    push {r4-r10}
2:  ldmia r1!, {r3-r10}
    stmia r12!, {r3-r10}
    sub r2, r2, #32
    cmp r2, #32
    bhs 2b
    pop {r4-r10}
forward_words:
    cmp r2, #4
    blo forward_tail
    ldr r3, [r1], #4
    str r3, [r12], #4
    sub r2, r2, #4
    b forward_words
forward_halves:
    cmp r2, #2
    blo forward_tail
    ldrh r3, [r1], #2
    strh r3, [r12], #2
    sub r2, r2, #2
    b forward_halves
forward_odd:
    push {r4}
3:  cmp r2, #2
    blo 4f
    ldrb r3, [r1], #1
    ldrb r4, [r1], #1
    orr r3, r3, r4, lsl #8
    strh r3, [r12], #2
    sub r2, r2, #2
    b 3b
4:  pop {r4}
forward_tail:                       @ fewer than 4 bytes left; a halfword only from an even source
    cmp r2, #2
    ldrhhs r3, [r1], #2
    strhhs r3, [r12], #2
    subhs r2, r2, #2
    cmp r2, #0
    bxeq lr
    ldrb r3, [r1]
    store_byte r3, r12
    bx lr
    .size memcpy, . - memcpy

memmove:                            @ r0 destination (returned), r1 source, r2 length
    mov r12, r0
    cmp r0, r1
    bls forward
    add r3, r1, r2
    cmp r0, r3
    bhs forward
    add r12, r0, r2                 @ from here r12 and r1 are the ends, and walk down
    mov r1, r3
    tst r12, #1
    beq 1f
    ldrb r3, [r1, #-1]!
    sub r12, r12, #1
    store_byte r3, r12
    subs r2, r2, #1
    bxeq lr
1:  eor r3, r12, r1
    tst r3, #1
    bne backward_odd
    tst r3, #2
    bne backward_halves
    cmp r2, #2
    blo backward_tail
    tst r12, #2
    ldrhne r3, [r1, #-2]!
    strhne r3, [r12, #-2]!
    subne r2, r2, #2
    cmp r2, #32
    blo backward_words
    push {r4-r10}
2:  ldmdb r1!, {r3-r10}
    stmdb r12!, {r3-r10}
    sub r2, r2, #32
    cmp r2, #32
    bhs 2b
    pop {r4-r10}
backward_words:
    cmp r2, #4
    blo backward_tail
    ldr r3, [r1, #-4]!
    str r3, [r12, #-4]!
    sub r2, r2, #4
    b backward_words
backward_halves:
    cmp r2, #2
    blo backward_tail
    ldrh r3, [r1, #-2]!
    strh r3, [r12, #-2]!
    sub r2, r2, #2
    b backward_halves
backward_odd:
    push {r4}
3:  cmp r2, #2
    blo 4f
    ldrb r4, [r1, #-1]!
    ldrb r3, [r1, #-1]!
    orr r3, r3, r4, lsl #8
    strh r3, [r12, #-2]!
    sub r2, r2, #2
    b 3b
4:  pop {r4}
backward_tail:
    cmp r2, #2
    ldrhhs r3, [r1, #-2]!
    strhhs r3, [r12, #-2]!
    subhs r2, r2, #2
    cmp r2, #0
    bxeq lr
    ldrb r3, [r1, #-1]
    sub r12, r12, #1
    store_byte r3, r12
    bx lr
    .size memmove, . - memmove
