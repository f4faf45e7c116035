#pragma once
// Reads the cells of one sheet of an .xlsx file (QuaZip + QXmlStreamReader) with their types:
// texts, whole numbers (general or integer formats), other numbers as double, booleans, and dates,
// date-times and times converted from the spreadsheet's day serials; a cell's number format is
// judged by its code, whether the workbook defines it or it is a built-in one.
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace office {

struct PlanilhaLida {
    QString nome;
    QVector<QVector<QVariant>> linhas;     // [linha - 1][coluna - 1]; missing cells are Null
    QHash<QPair<int, int>, QString> formulas;   // (linha, coluna) -> the formula with its "="
    int quantidadeDeLinhas() const { return linhas.size(); }
    int quantidadeDeColunas() const;
    // Rows and columns count from 1; outside the sheet gives Null.
    QVariant valor(int linha, int coluna) const;
    // The cell's formula ("=COUNT(F5:F42)"); empty when it holds none.
    QString formula(int linha, int coluna) const { return formulas.value(qMakePair(linha, coluna)); }
};

class LeitorXlsx {
public:
    // The sheet named nomePlanilha, or the first sheet when it is empty. False with erro set when the file
    // is no readable workbook or has no such sheet.
    static bool ler(const QString &arquivo, PlanilhaLida &saida, const QString &nomePlanilha = QString(),
                    QString *erro = nullptr);
    static QStringList nomesDasPlanilhas(const QString &arquivo, QString *erro = nullptr);
    // "AB12" -> row 12, column 28.
    static bool referencia(const QString &ref, int &linha, int &coluna);
    // Day serial of the 1900 date system -> date and time.
    static QDateTime dataDoSerial(double serial);
};

} // namespace office
