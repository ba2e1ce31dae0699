#pragma once

#include "hardware/printer/label_job.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPageLayout>

namespace pos {

// One printed row of labels at its real size, no margins.
QPageLayout labelPageFormat(const LabelSize& size);

// The job's name in the print queue: "Labels 8901234567890" for one
// product, "Labels (3 products)" for more.
QString labelJobName(const LabelJob& job);

// One page per printed row (a row printed 3 times is 3 pages), each label
// drawn with the face every output shares. Renders on a worker.
QCoro::Task<QByteArray> buildLabelPdf(LabelJob job);

// The same document, rendered on the calling thread.
QByteArray renderLabelPdf(const LabelJob& job);

} // namespace pos
