#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>


// One detail item of an assignment list: key, caption, sub-item and whether the pair exists.
struct ItemSubDetalhe {
    int chave = 0;
    QString texto;
    QString subItem;
    bool presente = false;
};

struct GrupoSubDetalhe {
    int idVevev = 0;
    QString nmVevev;
};

// What is assigned to user groups, and the pending change between the checks and the stored pairs.
class SubDetalheAtribuicao {
public:
    enum Tipo { Usuarios, TiposMovimento, TiposItem };
    explicit SubDetalheAtribuicao(Tipo tipo) : m_tipo(tipo) {}
    Tipo tipo() const { return m_tipo; }
    // Name of the detail's key column ("idPessoa", "idTipoMovimento", "idTipoItem").
    QString IdentificadorSubDetalhe() const;

    // Groups by name; with a type filter (> 0) only the groups that hold that type.
    QVector<GrupoSubDetalhe> Grupos(int idFiltroTipo = 0) const;
    // Candidate details of a group with their stored state; with somenteSelecionadas only the assigned ones.
    // idFiltroTipo > 0 keeps that one type (type screens only).
    QVector<ItemSubDetalhe> SubDetalhes(int idVevev, bool somenteSelecionadas, int idFiltroTipo = 0) const;
    // Keys assigned to a group, in key order.
    QList<int> Selecionados(int idVevev) const;

    struct Diferenca {
        QList<int> inserir;
        QList<int> excluir;
        bool vazia() const { return inserir.isEmpty() && excluir.isEmpty(); }
    };
    // Items in list order: checked and not stored before are inserted, unchecked and stored are removed.
    static Diferenca Calcula(const QSet<int> &antes, const QList<QPair<int, bool>> &marcados);
    // Writes only the difference, in one call, all or nothing; throws on a refusal or a server error.
    void Grava(int idVevev, const Diferenca &d) const;

private:
    Tipo m_tipo;
};
