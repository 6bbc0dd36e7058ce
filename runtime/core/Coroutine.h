#pragma once
// The coroutine types under their standard names. The browser build's libc++ (LLVM 14) has
// them only as <experimental/coroutine>, where its clang also looks for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
