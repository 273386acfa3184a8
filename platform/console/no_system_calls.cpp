// The C library's system calls, which its printf, snprintf, malloc and exit reach: the kit has no
// console to print to, no heap and no exit. Each is defined only so that a program calling them
// fails to link on one name that says so and where to turn, in place of ten undefined system
// calls. A program that calls none of them links none of this.
extern "C" {

// Never defined: its name is the message.
void the_kit_has_no_C_library_printf_heap_or_exit__use_textPrintf_or_textFormat_of_nds_text_h();

#define VEXLO_NO_SYSTEM_CALL(name)                                                                  \
    int name() {                                                                                    \
        the_kit_has_no_C_library_printf_heap_or_exit__use_textPrintf_or_textFormat_of_nds_text_h(); \
        return -1;                                                                                  \
    }
VEXLO_NO_SYSTEM_CALL(_write)
VEXLO_NO_SYSTEM_CALL(_read)
VEXLO_NO_SYSTEM_CALL(_close)
VEXLO_NO_SYSTEM_CALL(_lseek)
VEXLO_NO_SYSTEM_CALL(_fstat)
VEXLO_NO_SYSTEM_CALL(_isatty)
VEXLO_NO_SYSTEM_CALL(_sbrk)
VEXLO_NO_SYSTEM_CALL(_exit)
VEXLO_NO_SYSTEM_CALL(_kill)
VEXLO_NO_SYSTEM_CALL(_getpid)
}
