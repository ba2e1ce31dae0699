#pragma once

#include <QString>

namespace pos {

// The keyboards in the kernel's input device list (the text of
// /proc/bus/input/devices) as the keyboard listing's JSON array of
// {"name", "desc", "id"}, so they are judged like any other listing. The id
// carries the vendor and product as "VID_xxxx&PID_xxxx" for USB and after
// the Bluetooth input service's "{00001124-...}" for Bluetooth; keyboards on
// other buses (the built-in one) get an id without them.
QString keyboardsFromInputDevices(const QString& devicesText);

} // namespace pos
