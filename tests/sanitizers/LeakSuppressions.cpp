// Points the leak checker at the project's suppressions without any environment.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" ZANTOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
