#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// A search term of the similar-name finders: a text and its weight.
struct TTermo {
    QString Nome;
    int Tamanho = 0;
    bool operator==(const TTermo &o) const { return Nome == o.Nome && Tamanho == o.Tamanho; }
};

// One place offered as similar: its id, trimmed name and its parents' names.
struct TLugarSemelhante {
    int id = 0;
    QString Nome;
    QStringList Pais;     // neighbourhood, city, state, state code (as far as the kind has them)
    int Tamanho = 0;
};

// Finds cities, neighbourhoods or streets of the same parent whose names resemble a typed name.
class TNomesSemelhantes {
public:
    enum class Tipo { Cidade, Bairro, Logradouro };

    // Words dropped from the single-word terms, in the order they are removed (first occurrence each).
    static QStringList PalavrasIgnoradas(Tipo t);
    // Leading word sequences (weight = word count, from all words down to 2), then the single significant
    // words (weight 1); identical pairs merge.
    static QVector<TTermo> MontaTermos(const QString &Nome, const QStringList &Ignoradas);

    explicit TNomesSemelhantes(Tipo t) : m_tipo(t) {}
    // The typed name and the parents shown by the form (street: neighbourhood, city, state, code;
    // neighbourhood: city, state, code; city: state, code).
    QString Nome;
    QStringList Pais;

    // Runs the search; false when the name yields no term (nothing was searched).
    bool VerificaSemelhantes();
    const QVector<TLugarSemelhante> &Lista() const { return m_lista; }

private:
    Tipo m_tipo;
    QVector<TLugarSemelhante> m_lista;
};
