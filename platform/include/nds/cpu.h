#ifndef NDS_CPU_H
#define NDS_CPU_H
/* The ARM CPUs' program status register as the start-up files set it (msr cpsr_c): a mode in the
   low five bits, and the two interrupt masks. Plain integers, for assembly as for C and C++. */
#define CPSR_MODE_FIQ 0x11
#define CPSR_MODE_IRQ 0x12
#define CPSR_MODE_SUPERVISOR 0x13 /* where the BIOS calls run */
#define CPSR_MODE_ABORT 0x17
#define CPSR_MODE_UNDEFINED 0x1B
#define CPSR_MODE_SYSTEM 0x1F /* the user's registers with privilege: where main runs */
#define CPSR_FIQ_MASKED (1 << 6)
#define CPSR_IRQ_MASKED (1 << 7)
#define CPSR_MASKED (CPSR_IRQ_MASKED | CPSR_FIQ_MASKED)

#endif
