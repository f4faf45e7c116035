#pragma once
// The kinds a branch may ask for on one contract: the kind numbers of the request list's tree, the entry
// form's kind flags they set, and the picked list (a kind picked twice is kept once).
#include <QList>
#include <QString>

namespace backoffice {

enum TipoSolicitacao {
    tsDadosTitular = 0,
    tsDadosAdicionais = 1,
    tsDadosServicos = 2,
    tsDadosPagamento = 3,
    tsDadosDependentes = 4,
    tsDadosSegurado = 5,
    tsCarneContrato = 6,
    tsCartao = 7,
    tsVendaAditivo = 8,
    tsAlteracaoAditivo = 9,
    tsExclusaoAditivo = 10,
    tsAnexoArquivo = 11
};

// The kind flags of the entry form.
struct FlagsSolicitacao {
    bool flAlteracaoTitular = false;
    bool flAlteraAdicionais = false;
    bool FlAlteraPlano = false;
    bool flPagamento = false;
    bool flAlteraDependente = false;
    bool flAssegurado = false;
    bool flCarneContrato = false;
    bool flCartao = false;
    bool flAditivo = false;
    bool flAditivoAlteracao = false;
    bool flAditivoExclusao = false;
    bool flAnexoArquivo = false;
    bool flTemSolicitacaoSegurado = false;   // the insured kind was asked for by the caller

    void liga(int tipo);
    // Any of the kinds filed together as one contractual change.
    bool alteracaoContratual() const;
    bool algum() const;
};

// Texts of the tree.
namespace no {
inline const QString AlteracaoContratual = QStringLiteral("Alteração Contratual");
inline const QString Aditivo = QStringLiteral("Aditivo");
inline const QString CarneContrato = QStringLiteral("Solicitação de Carnê / Boleto / 2ª Via Contrato");
inline const QString AnexoArquivo = QStringLiteral("Incluir Anexo/Arquivo");
} // namespace no

// The six children of "Alteração Contratual" and the three of "Aditivo", in the tree's order.
QStringList FilhosAlteracaoContratual();
QStringList FilhosAditivo();

// The kind of a tree node: `pai` is the parent's text (empty for a root node), `posicao` the node's position
// among its siblings. -1 for the two parent nodes.
int TipoDoNo(const QString &pai, const QString &texto, int posicao);

struct TipoEscolhido {
    QString texto;
    int tipo = -1;
    bool marcado = true;
};

// "Solicitações Adicionadas": the picked kinds, sorted by text.
class ListaDeTipos {
public:
    // Adds the node's kind; false (and nothing added) for a parent node or a text already picked.
    bool adiciona(const QString &pai, const QString &texto, int posicao, bool marcado = true);
    void marcaTodos(bool marcado);
    void removeMarcados();
    void limpa() { m_itens.clear(); }
    const QList<TipoEscolhido> &itens() const { return m_itens; }
    QList<TipoEscolhido> &itens() { return m_itens; }
    // Every picked kind sets its flag, ticked or not.
    FlagsSolicitacao flags() const;

private:
    QList<TipoEscolhido> m_itens;
};

} // namespace backoffice
