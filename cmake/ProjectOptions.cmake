# Compiler settings shared by every target of the project, through the interface
# target tessel_project_options. Warning options stay inside the build: consumers of
# the installed package get only the language level and the sanitizers.
add_library(tessel_project_options INTERFACE)

target_compile_features(tessel_project_options INTERFACE cxx_std_17)
target_compile_options(tessel_project_options INTERFACE
    "$<BUILD_INTERFACE:-Wall;-Wextra;-Wpedantic>"
    # Source locations in exceptions are relative to the repository root.
    $<BUILD_INTERFACE:-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=>)
target_include_directories(tessel_project_options INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)

if(TESSEL_WERROR)
    target_compile_options(tessel_project_options INTERFACE $<BUILD_INTERFACE:-Werror>)
endif()

if(TESSEL_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(tessel_project_options INTERFACE ${sanitizers})
    target_link_options(tessel_project_options INTERFACE ${sanitizers})
endif()

if(TESSEL_SANITIZE_THREAD)
    if(TESSEL_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with TESSEL_SANITIZE")
    endif()
    set(thread_sanitizer -fsanitize=thread -fno-omit-frame-pointer)
    target_compile_options(tessel_project_options INTERFACE ${thread_sanitizer})
    target_link_options(tessel_project_options INTERFACE ${thread_sanitizer})
endif()
