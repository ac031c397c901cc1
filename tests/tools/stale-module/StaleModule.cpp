// An XML module of another build of mxfxml: the executable must refuse it.

extern "C" const char* mxfxml_module_identity(void) {
    return "mxfxml 0.0.0 module 0";
}

extern "C" int mxfxml_module_main(int, char**) {
    return 0;
}
