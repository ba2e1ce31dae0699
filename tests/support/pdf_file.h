#pragma once

// A PDF written to a temporary folder and read back with poppler's tools and
// zbar, as a user's viewer or scanner would see it.

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace pos::test {

// Points in a millimetre.
inline constexpr double kPt = 72.0 / 25.4;

// Runs a poppler or zbar tool; its standard output, or a line saying it did
// not run (which no check expects).
inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        return QStringLiteral("<%1 did not run: %2>").arg(program, p.errorString());
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of the text layer and its box in points.
struct PdfWord {
    QString text;
    QRectF box;
};

class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes) : m_path(m_dir.filePath(QStringLiteral("document.pdf")))
    {
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // The text laid out as on the page; every page when `page` is 0.
    QString layoutText(int page = 0) const
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        return runTool(QStringLiteral("pdftotext"), args << m_path << QStringLiteral("-"));
    }
    // The page's text in reading order on one line, runs of space as one.
    QString flatText(int page) const
    {
        return runTool(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_path,
                QStringLiteral("-")})
            .simplified();
    }
    QList<PdfWord> words(int page) const
    {
        const QString html = runTool(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                m_path, QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<PdfWord> out;
        for (const auto& m : word.globalMatch(html)) {
            out << PdfWord{m.captured(5),
                QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
        }
        return out;
    }
    QString info() const { return runTool(QStringLiteral("pdfinfo"), {m_path}); }
    QString fonts() const { return runTool(QStringLiteral("pdffonts"), {m_path}); }
    int pages() const
    {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Page width and height in points.
    QSizeF pageSize() const
    {
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info());
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    // Every barcode a reader finds on the page rendered at 300 dpi, sorted.
    QStringList barcodes(int page = 1) const
    {
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_path, prefix});
        QStringList found = runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), prefix + ".png"})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        found.sort();
        return found;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace pos::test
