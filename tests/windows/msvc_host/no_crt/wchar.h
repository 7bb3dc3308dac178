/* The one thing tintwell.h takes from <wchar.h>, for a host built without a
 * C runtime or an SDK: wchar_t, which <stddef.h> of the compiler defines. */
#ifndef TINTWELL_MSVC_HOST_WCHAR_H_
#define TINTWELL_MSVC_HOST_WCHAR_H_
#include <stddef.h>
#endif
