#pragma once

// Where a process's resident memory lies, from /proc/self/smaps and the
// allocator: anonymous memory (the heap and its arenas), file pages per
// file, and the modules' written pages (relocations), for telling one run's
// figure from another's.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pos::bench {

// A figure of /proc/self/status ("VmRSS", "VmHWM") in MiB.
inline double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return -1;
}

struct MappingGroup {
    qint64 rssKiB = 0;
    qint64 anonKiB = 0;
    qint64 privateDirtyKiB = 0;
};

// Resident memory by what it maps: each file by name, "[anon]" for unnamed
// memory, "[heap]", "[stack]" and the like as the kernel names them.
inline std::map<std::string, MappingGroup> residentByMapping()
{
    std::map<std::string, MappingGroup> groups;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return groups;
    }
    MappingGroup* current = nullptr;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const int colon = int(line.indexOf(':'));
        const bool header = colon < 0 || line.indexOf(' ') < colon;
        if (header) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            const std::string name = fields.size() >= 6 ? fields.mid(5).join(' ').toStdString() : std::string("[anon]");
            current = &groups[name];
            continue;
        }
        if (!current) {
            continue;
        }
        const QByteArray key = line.left(colon);
        const qint64 kib = line.mid(colon + 1).trimmed().split(' ').first().toLongLong();
        if (key == "Rss") {
            current->rssKiB += kib;
        } else if (key == "Anonymous") {
            current->anonKiB += kib;
        } else if (key == "Private_Dirty") {
            current->privateDirtyKiB += kib;
        }
    }
    return groups;
}

// Prints the resident memory by kind, the largest mappings, and what the
// allocator holds freed, each line prefixed with `indent`.
inline void printMemoryReport(const char* indent, int largest = 12)
{
    const auto groups = residentByMapping();
    qint64 total = 0;
    qint64 anon = 0;
    qint64 fileRss = 0;
    qint64 fileDirty = 0;
    std::vector<std::pair<qint64, std::string>> files;
    for (const auto& [name, g] : groups) {
        total += g.rssKiB;
        anon += g.anonKiB;
        if (name.front() == '/') {
            fileRss += g.rssKiB - g.anonKiB;
            fileDirty += g.anonKiB;
        }
        files.emplace_back(g.rssKiB, name);
    }
    std::sort(files.rbegin(), files.rend());
    std::printf("%sresident %.1f MiB: anonymous %.1f MiB (of it written pages of files %.1f MiB), file pages %.1f MiB\n", indent,
        double(total) / 1024, double(anon) / 1024, double(fileDirty) / 1024, double(fileRss) / 1024);
    for (int i = 0; i < largest && i < int(files.size()); ++i) {
        const MappingGroup& g = groups.at(files[i].second);
        std::printf("%s  %7.1f MiB (anonymous %.1f) %s\n", indent, double(g.rssKiB) / 1024, double(g.anonKiB) / 1024,
            files[i].second.c_str());
    }
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    std::printf("%sallocator: %.1f MiB in arenas (%.1f MiB of it free), %.1f MiB in %zu mapped blocks\n", indent,
        double(info.arena) / 1048576, double(info.fordblks) / 1048576, double(info.hblkhd) / 1048576, info.hblks);
#endif
    std::fflush(stdout);
}

} // namespace pos::bench
