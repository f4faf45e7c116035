#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// A Windows-style settings file ("[Section]" and "Key=Value" lines), UTF-8 without BOM.
// Section and key names are kept exactly as written and looked up without regard to case,
// as the settings files of the program have always been read. Every write saves the file, readable
// and writable by its owner only.
class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    const QString &fileName() const { return m_file; }

    QString ReadString(const QString &section, const QString &key, const QString &def = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int def = 0) const;
    bool ReadBool(const QString &section, const QString &key, bool def = false) const;

    // Write* throw std::runtime_error when the file cannot be saved.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;   // key names
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    void reload();

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QVector<Entry> entries; };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    void save() const;

    QString m_file;
    QVector<Section> m_sections;
};
