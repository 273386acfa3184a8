// Sanitize builds only: the sanitizers' defaults in every program that may load the DeSmuME
// core. Its leaks are suppressed by library (third_party.supp). Its static destructors free
// new[] memory with delete, a mismatch no suppressions file can name and that happens while the
// core unloads, so alloc_dealloc_mismatch is off in these programs; every other report stays
// fatal, the sized-delete check too (third_party_delete.cpp scopes it to the core).
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" VEXLO_THIRD_PARTY_SUPPRESSIONS;
}
