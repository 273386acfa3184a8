@ memset for the ARM9, in ITCM. The framebuffer clear is most of a toggle frame, and VRAM takes a
@ 32-bit store in 5 bus cycles alone but 2 in a burst: bursts of 12 registers, four to a loop
@ pass, leave one non-sequential access every 48 bytes and a loop branch every 192, within 15% of
@ the bus floor (newlib's single-word stores take over twice that). Bytes are stored only to reach a
@ word boundary and for a tail of fewer than 4 bytes, so a word-aligned fill whose length is a
@ multiple of 4 makes 32-bit stores only (VRAM drops 8-bit ones).
    .syntax unified
    .arm
    .section .itcm, "ax"
    .global memset
    .type memset, %function
memset:                             @ r0 destination (returned), r1 value, r2 length
    mov r12, r0
    and r1, r1, #0xFF
    orr r1, r1, r1, lsl #8
    orr r1, r1, r1, lsl #16
head:
    tst r12, #3
    beq blocks
    cmp r2, #0
    bxeq lr
    strb r1, [r12], #1
    sub r2, r2, #1
    b head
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
tail:
    cmp r2, #0
    bxeq lr
    strb r1, [r12], #1
    sub r2, r2, #1
    b tail
    .size memset, . - memset
