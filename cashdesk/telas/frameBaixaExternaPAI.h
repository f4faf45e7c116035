#pragma once
#include "cashdesk/telas/frameBaixaPAI.h"

#include <functional>

class QFormLayout;
class QLabel;

namespace cashdesk {

// The frame base of the side businesses whose instalments live in a sibling database (the optical shop's
// service orders, the land lots, the clinic plan). A frame names its kind, fills the header and details
// forms with RotuloDeDados, lists its rows through NovaLinhaAberta / NovaLinhaPaga and gives its queries,
// its settlement and the fields of its authentication line.
class TframeBaixaExternaPAI : public TframeBaixaPAI {
    Q_OBJECT
protected:
    TframeBaixaExternaPAI(const char *nome, const QString &tipoDeFatura, QWidget *parent);

    // The contract's header lines: "Contrato:", "Data Contrato", "Cliente:", "CPF Cliente:", "RG Cliente:".
    void CabecalhoDoContrato(QLabel *&contrato, QLabel *&data, QLabel *&cliente, QLabel *&cpf, QLabel *&rg);
    // The person rows of "Detalhes" after the frame's first ones: "Adesão:", "CPF:", "RG:", "Telefones:" and
    // "Nascimento:", the CPF and RG labels under the frame's names.
    void DetalhesDaPessoa(QLabel *&adesao, QLabel *&cpf, const char *nomeCpf, QLabel *&rg, const char *nomeRg,
                          QLabel *&telefones, QLabel *&nascimento);
    // The kind's caption in bold with its colours.
    void TipoEmNegrito(const QString &estilo);

    // The first steps of showing a debtor: the open instalments' page, selected without signals, and the key.
    void IniciaExibicao(int ID);
    // A row for the current record of qryFaturasAbertas: tickable, its reference and key.
    QTreeWidgetItem *NovaLinhaAberta();
    // Refills the open list, without signals, from the opened qryFaturasAbertas: a NovaLinhaAberta for each
    // record, completed by `linha`.
    void PreencheAbertas(const std::function<void(QTreeWidgetItem *item)> &linha);
    // A row for the current record of qryFaturasPagas: its reference and key.
    QTreeWidgetItem *NovaLinhaPaga();
    // "&Baixar" enabled while there is an open row; none: the notice `semFaturas`.
    void HabilitaBaixa(const QString &semFaturas);
    // Runs `baixa` over the ticked rows; a failure is said and, when some were settled before it
    // (`algumaBaixada`), the open list is read again; success takes the screen back to the search.
    void ExecutaBaixa(const std::function<void()> &baixa, const std::function<bool()> &algumaBaixada);
    // The authentication of a settled instalment with its line's fields and the receipt's texts.
    void AutenticaParcela(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                          const QDateTime &DataPgto, const QStringList &campos, const QString &rcContrato, const QString &rcNome,
                          bool rcLoteamento = false);

    QFormLayout *Cabecalho;   // above the lists
    QFormLayout *Detalhes;    // in the details page
};

} // namespace cashdesk
