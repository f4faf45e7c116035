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

    void MontaFaturasPagas(int ID) override;
    // Authenticates with the document code of the label named by DocumentoDaAutenticacao (the settled
    // row's own code when the open list has it) and the receipt's document label.
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;

protected:
    // `chave`: how the record's key is bound in the frame's queries; `sqlPagas`: the paid instalments.
    TframeBaixaCemiterio(const QString &titulo, const char *nomeRemoverAmbos, bool comTotal, const QString &chave,
                         const QString &sqlPagas, QWidget *parent);

    // Width of the edit dialog (0: its own).
    int LarguraDoEditor = 0;

    // The header's extra value label (sale code, plan contract) after the contract.
    QLabel *RotuloDoCabecalho(const QString &legenda, const char *nome);
    // The header after the contract: the frame's own code label, then the plot's acquisition date and the
    // holder; returns the code label.
    QLabel *CabecalhoDoCemiterio(const QString &legenda, const char *nome);
    // The receipt's document: the code shown in `rotulo` (or the settled row's `campo`), written after `prefixo`.
    void DocumentoDaAutenticacao(QLabel *rotulo, const char *campo, const QString &prefixo);
    // Opens the frame on a record: the open page current, the main data and the open list loaded, the
    // plan's retired-holder and payroll-limit warnings; false when the record was not found.
    bool AbreRegistro(int ID);
    // Opens qryPrincipal (the key bound, the user as "usuario") and shows the contract, branch and phones;
    // false when empty.
    bool AbrePrincipal(const QString &sql, int ID);
    // Ticks the first open row whose reference starts with `ref`.
    void MarcaLinhaDaReferencia(const QString &ref);
    // The current open record's value with its interest and fine into the host's value ("&Baixar" enabled
    // when asked); focus to the amount received.
    void PoeValorDaFatura(bool habilitaBaixar);
    // The details of qryPrincipal's registered person; the captions of a natural or legal person.
    void MostraPessoa(bool pessoaFisica);
    void CaptionsPessoaFisica(bool fisica);
    void LimpaCemiterio();
    // Adds an open row from qryFaturasAbertas' current record.
    QTreeWidgetItem *AdicionaLinhaAberta(bool comTotal);
    // Fills the paid list from qryFaturasPagas.
    void PreenchePagas();
    // Opens qryFaturasAbertas (the key bound, the server's time as "agora") and refills the open list,
    // running `porLinha` after each row; "&Baixar" follows whether there is any invoice, `semFaturas` is
    // shown when there is none.
    void AbreFaturasAbertas(const QString &sql, int ID, const QString &semFaturas,
                            const std::function<void()> &porLinha = {});
    // A reference not open: shows the paid list with it selected ("já está paga") or says it was not found;
    // `palavra` is how the frame writes "referência" in those messages.
    void MostraReferenciaPaga(const QString &ref, const QString &Referencia, const QString &palavra);
    // The value of a query field as text, trimmed ("" for null).
    static QString Texto(const db::Query &q, const char *campo);
    static QString Data(const db::Query &q, const char *campo);
    // Sets flBoletoEmTela from the main query (branch and user flags, and the branch rule).
    void DefineBoletoEmTela();

private:
    QFormLayout *m_cabecalho;
    bool m_comTotal;
    QString m_chave, m_sqlPagas;
    QLabel *m_documento = nullptr;
    const char *m_campoDocumento = "";
    QString m_prefixoDocumento;
};

} // namespace cashdesk
