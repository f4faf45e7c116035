#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

// One row of an access list or of a candidate list: key and column texts.
struct ItemAcesso {
    int chave = 0;
    QStringList colunas;
};

// The access lists of one saved user: branches, groups, stock locations, item types, movement types,
// companies and payroll rubrics, and his flower-shop discount limit.
class AcessosUsuario {
public:
    enum Lista { Filiais, Grupos, Locais, TiposItem, TiposMovimento, Empresas, Rubricas };
    static constexpr const char *NomeDesconto = "Floricultura - Percentual máximo de desconto";

    explicit AcessosUsuario(int idUsuario) : m_idUsuario(idUsuario) {}
    int idUsuario() const { return m_idUsuario; }

    // The user's rows of a list, in the page's order.
    QVector<ItemAcesso> Itens(Lista lista, bool somenteTombamento = false) const;
    // Rows the user does not have yet, for the chooser (groups, item types, movement types,
    // companies, rubrics) or the branch/location dialog (filters: 0 means any).
    QVector<ItemAcesso> Candidatos(Lista lista, int idRegional = 0, int idFilialAdministrativa = 0) const;

    // The SELECT behind Candidatos (key first, then the shown columns) with its bound values.
    QString SqlCandidatos(Lista lista, QVariantMap &params, int idRegional = 0, int idFilialAdministrativa = 0,
                          int *colunas = nullptr) const;
    // Adds the keys in order, all or nothing.
    void Adiciona(Lista lista, const QList<int> &chaves) const;
    // Why removing these keys is refused (empty when it is not): removing branches must leave the
    // user at least one.
    QString RecusaRemocao(Lista lista, const QList<int> &chaves) const;
    // Removes the keys, all or nothing. Removing branches also removes the user's stock locations
    // in them. Returns RecusaRemocao's message, removing nothing, when the removal is refused.
    QString Remove(Lista lista, const QList<int> &chaves) const;

    // Discount limit: the user's row (0 when he has none) and its value.
    int IdDesconto() const;
    double LeDesconto() const;
    // Inserts the user's row the first time, updates it afterwards.
    void AplicaDesconto(double percentual) const;

private:
    int m_idUsuario;
};
