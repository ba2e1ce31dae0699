#pragma once

#include "utils/clock.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <stdexcept>

namespace pos {

// A helper program that did not start, failed or ran past its time.
class ProgramRunException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a program and completes with its standard output once it exits with
// code 0. Past `limit` the program is ended together with everything it
// started (its own process group), so repeated runs leave nothing behind.
QCoro::Task<QString> runProgram(QString program, QStringList arguments, const Clock& clock, std::chrono::milliseconds limit);

} // namespace pos
