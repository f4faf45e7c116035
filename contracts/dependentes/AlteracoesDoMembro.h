#pragma once
// What the member editors (dependant, insurance beneficiary) share beyond the registry choices: the
// residence street's texts and the description of what an edit changed.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLineEdit;

namespace membros {

// The read-only texts of the residence street.
struct TextosDaResidencia {
    QLineEdit *logradouro, *bairro, *cidade, *estado, *cep;
};
// Shows the street's names; all empty without a street.
void MostraResidencia(int idLogradouro, const TextosDaResidencia &t);

// The parts of a member that an edit changed against its stored row (columns by lower-case name), in the
// order they are checked, as the change-log event names them.
class DescricaoDeAlteracoes {
public:
    explicit DescricaoDeAlteracoes(const QVariantMap &antes) : m_antes(antes) {}
    // The stored text, trimmed.
    QString guardado(const char *coluna) const;
    void se(bool mudou, const QString &parte);
    // The stored text against the typed one.
    void texto(const char *coluna, const QString &digitado, const QString &parte);
    // The stored date against the typed one.
    void data(const char *coluna, const QLineEdit *digitada, const QString &parte);
    // Street, district, city and state of the residence.
    void residencia(const TextosDaResidencia &t, const char *colunaCidade);
    // "<titulo><part>, <part>, ...".
    QString resultado(const QString &titulo) const { return titulo + m_partes.join(QStringLiteral(", ")); }

private:
    QVariantMap m_antes;
    QStringList m_partes;
};

} // namespace membros
