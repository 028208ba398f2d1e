#pragma once
// Which sanitizer the build runs under, asked the same way with gcc (which
// defines __SANITIZE_*__) and clang (which answers __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define TAL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAL_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define TAL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAL_THREAD_SANITIZER 1
#endif
#endif
