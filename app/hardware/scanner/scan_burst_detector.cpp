/*
 * Gathers characters with their timestamps and cuts them into codes. add() first drops a burst
 * that paused too long, then either finishes it on Enter or Tab or extends it. No timer runs here,
 * so the caller has to notice a pause and call flush(). Each finish empties the burst, but
 * m_lastRead changes only when the code was long enough.
 */
#include "hardware/scanner/scan_burst_detector.h"

namespace pos {

std::optional<QString> ScanBurstDetector::add(Stamp at, const std::optional<QString>& text, bool isEnter, bool isTab)
{
    const std::optional<Stamp> previous = m_last;
    // A gap of exactly 80 ms still belongs to the burst. After a longer one even Enter finds an
    // empty buffer and yields nothing.
    if (previous && at - *previous > maxGap) {
        clear();
    }
    if (isEnter || isTab) {
        return finish(isEnter ? ScanEnding::enter : ScanEnding::tab);
    }
    if (text && text->size() == 1 && text->at(0).unicode() >= 32) {
        if (previous && !m_buffer.isEmpty() && at - *previous > m_slowest) {
            m_slowest = at - *previous;
        }
        if (!m_first) {
            m_first = at;
        }
        m_buffer += *text;
        ++m_count;
    }
    // Shift and other keys without a character still count as typing.
    m_last = at;
    return std::nullopt;
}

std::optional<QString> ScanBurstDetector::flush() { return finish(ScanEnding::none); }

std::optional<QString> ScanBurstDetector::finish(ScanEnding ending)
{
    const QString text = m_buffer;
    const std::optional<Stamp> first = m_first;
    const std::optional<Stamp> last = m_last;
    const int count = m_count;
    const Stamp slowest = m_slowest;
    clear();
    if (text.size() < minLength) {
        return std::nullopt;
    }
    Stamp average{0};
    if (count > 1 && first && last) {
        // N characters have N - 1 gaps: five of them from 0 to 40000 us average 10000 us.
        average = Stamp((*last - *first).count() / (count - 1));
    }
    m_lastRead = ScanRead{text, ending, average, slowest, false};
    return text;
}

void ScanBurstDetector::clear()
{
    m_buffer.clear();
    m_last.reset();
    m_first.reset();
    m_slowest = Stamp{0};
    m_count = 0;
}

} // namespace pos
