#include "windows_host.h"

#include <objbase.h>

namespace pos::win {

ComApartment::ComApartment()
{
    // The result is not examined: a thread already initialised keeps its
    // apartment, and the count stays balanced by release().
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_held = true;
}

ComApartment::~ComApartment() { release(); }

void ComApartment::release()
{
    if (m_held) {
        m_held = false;
        CoUninitialize();
    }
}

} // namespace pos::win
