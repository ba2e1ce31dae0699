#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

namespace pos {

// The operating system's connectivity changes. Each event is the list of
// current connection kinds; "none" means no connection.
class Connectivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Follows the platform's network information where a backend for it is
    // present; otherwise a source that never reports anything.
    static std::unique_ptr<Connectivity> platform();

signals:
    void changed(const QStringList& kinds);
};

} // namespace pos
