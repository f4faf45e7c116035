#pragma once
#include "cashdesk/telas/frmAutenticacao.h"
#include "cashdesk/telas/frameBaixaPAI.h"

#include <functional>

class QAction;
class QFormLayout;
class QLabel;
class QMenu;

namespace cashdesk {

// What the cemetery's two frames (plot sale, maintenance) share: the header and the holder's details,
// the interest and fine columns (sub-items 2 and 3) with the pop-up menu that edits or removes them, the
// total of the ticked rows and the authentication of a settled instalment.
class TframeBaixaCemiterio : public TframeBaixaPAI {
    Q_OBJECT
public:
    enum SubItem { siValor = 0, siVencimento = 1, siJuros = 2, siMulta = 3, siTotal = 4 };

    QLabel *lblCdContrato, *lblDtAquisicaoJazigo, *lblNmPessoa;
    QLabel *lblFlPessoaFisica, *lblNmFilial, *lblDtAdesao, *lblCPF, *lblCdCPF, *lblRG, *lblCdRG, *lblCdTelefones,
        *lblNascimento, *lblDtNascimento, *lblFoneSMS, *lblEndereco, *lblNmBairro, *lblDsComplemento,
        *lblNmCidadeReside, *lblNmEstadoReside;
    QMenu *PopOPcoes;
    QAction *EditarMultaJuros1, *RemoverJuros1, *RemoverMulta1, *RemoverJurosMulta1;

    // The sum of value, interest and fine of the ticked rows into the host's value; focus to the amount
    // received.
    void RecalculaValores();
    // The menu's actions on the current row of the open list.
    void EditarMultaJuros1Click();
    void RemoveEncargos(bool juros, bool multa);

    // How a settled instalment is authenticated (AutenticaPagamento unless replaced, as tests do).
    using Autenticacao = std::function<void(QWidget *dono, const DadosDaAutenticacao &dados)>;
    static Autenticacao &FabricaAutenticacao();

    // An amount as the open list writes it: two decimals, decimal comma, no thousands separator.
    static QString TextoDoValor(util::Dinheiro valor);

protected:
    TframeBaixaCemiterio(const QString &titulo, const char *nomeRemoverAmbos, bool comTotal, QWidget *parent);

    // Width of the edit dialog (0: its own).
    int LarguraDoEditor = 0;

    // The header's extra value label (sale code, plan contract) after the contract.
    QLabel *RotuloDoCabecalho(const QString &legenda, const char *nome);
    // The details of qryPrincipal's registered person; the captions of a natural or legal person.
    void MostraPessoa(bool pessoaFisica);
    void CaptionsPessoaFisica(bool fisica);
    void LimpaCemiterio();
    // Adds an open row from qryFaturasAbertas' current record.
    QTreeWidgetItem *AdicionaLinhaAberta(bool comTotal);
    // Fills the paid list from qryFaturasPagas.
    void PreenchePagas();
    // Opens qryFaturasAbertas (the key bound as `chave`, the server's time as "agora") and refills the
    // open list, running `porLinha` after each row; "&Baixar" follows whether there is any invoice,
    // `semFaturas` is shown when there is none.
    void AbreFaturasAbertas(const QString &sql, const QString &chave, int ID, const QString &semFaturas,
                            const std::function<void()> &porLinha = {});
    // Opens qryFaturasPagas (the key bound as `chave`) and refills the paid list.
    void AbreFaturasPagas(const QString &sql, const QString &chave, int ID);
    // A reference not open: shows the paid list with it selected ("já está paga") or says it was not found;
    // `palavra` is how the frame writes "referência" in those messages.
    void MostraReferenciaPaga(const QString &ref, const QString &Referencia, const QString &palavra);
    // The value of a query field as text, trimmed ("" for null).
    static QString Texto(const db::Query &q, const char *campo);
    static QString Data(const db::Query &q, const char *campo);
    // Sets flBoletoEmTela from the main query (branch and user flags, and the branch rule).
    void DefineBoletoEmTela();
    // Authenticates the settled instalment with its document number and the receipt's document label.
    void AutenticaCemiterio(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                            const QDateTime &DataPgto, const QString &documento, const QString &rcContrato);

private:
    QFormLayout *m_cabecalho;
    bool m_comTotal;
};

} // namespace cashdesk
