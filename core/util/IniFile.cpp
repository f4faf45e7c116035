/*
 * Keeps a settings file in memory as an ordered list of sections, each with an ordered list of
 * entries. The constructor loads it through reload, reads are answered from memory alone, and each
 * change goes through save, which rewrites the whole file from that list. Comments, blank lines
 * and lines without "=" are not loaded, so a save writes the file without them. Lookups are linear
 * and ignore case.
 */
#include "core/util/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

TIniFile::TIniFile(const QString &fileName) : m_file(fileName) { reload(); }

void TIniFile::reload()
{
    // Cleared before the file is opened, so a missing or unreadable file leaves no sections and
    // reads return their defaults.
    m_sections.clear();
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    // Points into m_sections and is set again at each header, since push_back may move the
    // elements. Entries before the first header are dropped.
    Section *cur = nullptr;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2);
            // A header seen before, in whatever case, continues the earlier section instead of
            // adding a second one.
            cur = findSection(name);
            if (!cur) {
                m_sections.push_back(Section{name, {}});
                cur = &m_sections.last();
            }
            continue;
        }
        if (!cur)
            continue;
        // Only the first "=" separates, so "Filtro=a=b" has the value "a=b". Spaces around the key
        // are dropped, those in the value kept.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        // For a repeated key the last value wins, in the place and spelling of the first.
        bool replaced = false;
        for (auto &e : cur->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; replaced = true; break; }
        if (!replaced)
            cur->entries.push_back(Entry{key, value});
    }
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    for (const auto &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The pointer holds only until m_sections next changes.
TIniFile::Section *TIniFile::findSection(const QString &name)
{
    for (auto &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The default is for a missing key; a key present with nothing after "=" returns an empty text.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    // A missing key reads as empty text, which fails the conversion just as "abc" does, so both
    // give def.
    bool ok = false;
    const int v = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Missing or blank gives def. A number is true unless zero, and other text is true only if it
    // is "true": "yes" gives false even when def is true.
    const QString v = ReadString(section, key).trimmed();
    if (v.isEmpty())
        return def;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n != 0;
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.last();
    }
    bool found = false;
    for (auto &e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; found = true; break; }
    if (!found)
        s->entries.push_back(Entry{key, value});
    // Memory is changed first, so if save throws the new value is still the one later reads
    // return.
    save();
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const { return findSection(section) != nullptr; }

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    for (const auto &s : m_sections)
        out << s.name;
    return out;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const auto &e : s->entries)
            out << e.key;
    return out;
}

void TIniFile::EraseSection(const QString &section)
{
    // The file is rewritten only when a section was found and removed.
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.removeAt(i);
            save();
            return;
        }
}

// A section that loses its last key stays, and is saved as a bare header.
void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section))
        for (int i = 0; i < s->entries.size(); ++i)
            if (s->entries[i].key.compare(key, Qt::CaseInsensitive) == 0) {
                s->entries.removeAt(i);
                save();
                return;
            }
}

void TIniFile::save() const
{
    QString out;
    for (const auto &s : m_sections) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto &e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
    }
    // The folder must exist before QSaveFile can create its temporary file there.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile f(m_file);
    // The file may hold passwords: readable by its owner only, an older file's mode fixed too.
    const bool aberto = f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The data goes to a temporary file that commit puts in place of the old one, so a failure at
    // any of these steps leaves the earlier settings on disk.
    if (!aberto || f.write(out.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2")
                                     .arg(m_file, f.errorString()).toStdString());
}
