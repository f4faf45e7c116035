#pragma once
#include "cashdesk/telas/frameBaixaPAI.h"
#include "cashdesk/telas/frmAutenticacao.h"

#include <QVariant>

#include <functional>
#include <initializer_list>

class QGridLayout;
class QLabel;

namespace cashdesk {

// What the frames of the other debts share (funeral service orders and component sales, material rentals
// and sales, pre-contract adhesions, plan migrations): a header of captions and values above the pages,
// the debtor's person and address on "Detalhes", the loading of a debtor (its first open invoice, or the
// reference read, ticked with its value in the host's total), the open and paid lists filled from the
// kind's queries, and the authentication of each settled invoice. Interest and fine are never charged:
// each invoice is settled at the value of its row.
class TframeBaixaDebito : public TframeBaixaPAI {
    Q_OBJECT
public:
    // What names a kind of debt on the list and on paper.
    struct Documento {
        const char *campo;       // the column with the document number, in the debtor and in its open rows ("cdOS")
        QString recibo;          // the receipt's label before that number ("da OS: ")
        QString semFaturas;      // the notice for an empty open list
        QString arquivoAbertas = {};  // the file the open query's text is saved under (none when empty)
    };
    TframeBaixaDebito(const QString &nome, const QString &tipoDeFatura, Documento documento, QWidget *parent = nullptr);
    ~TframeBaixaDebito() override;

    // Components: the header's and the details' value labels (the kind adds its own header ones).
    QWidget *pnlCabecalho;
    QLabel *lblNmPessoa = nullptr;
    QLabel *lblNmFilial, *lblDtAdesao, *lblFlPessoaFisica, *lblCPF, *lblCdCPF, *lblRG, *lblCdRG, *lblNascimento,
        *lblDtNascimento, *lblCdTelefones, *lblFoneSMS, *lblEndereco, *lblNmBairro, *lblDsComplemento,
        *lblNmCidadeReside, *lblNmEstadoReside;
    QLabel *lblPontoReferencia = nullptr;   // the kinds that show it
    QWidget *pnlDetalhes;

    // Steps
    void LimpaTela() override;
    void ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor) override;
    void MontaFaturasAbertas(int ID) override;
    void MontaFaturasPagas(int ID) override;
    // The boleto on screen is offered by the frame base before the run, outside the invoice's transaction.
    bool PreBaixa(int idFatura, const QDateTime &dtPago, QString &Erro) override;
    void Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                    const QDateTime &DataPgto) override;

    // How these frames authenticate a settled invoice (the desk's dialog unless a test replaces it).
    using Autenticacao = std::function<void(QWidget *dono, const DadosDaAutenticacao &dados)>;
    static Autenticacao &FabricaAutenticacao();

    // Money and dates as the lists show them.
    static QString Moeda(const QVariant &v);
    static QString Data(const QVariant &v);
    static QString CPFComMascara(const QVariant &cpf);

protected:
    // What each kind gives: its open and paid queries (the debtor bound as :id).
    virtual QString SqlFaturasAbertas() const = 0;
    virtual QString SqlFaturasPagas() const = 0;
    // The notices run after the open list is filled.
    virtual void Avisos() {}
    // Whether the debtor may be settled; false after the frame told why and cleared itself.
    virtual bool PodeBaixar() { return true; }
    // The kind's own labels to empty.
    virtual void LimpaRotulos() {}

    // A caption and its value label in the header, on the row given.
    QLabel *Cabecalho(const QString &legenda, const char *nome, int linha, int coluna);
    // A header line kept by the kind in `rotulo`, filled from the debtor's `coluna` (as a date when `data`;
    // emptied when there is no column).
    struct CampoDoCabecalho {
        QLabel **rotulo;
        QString legenda;
        const char *nome;
        const char *coluna;
        bool data = false;
    };
    // The header: the document's lines side by side on the first row, the person (lblNmPessoa) under them.
    void CabecalhoDoDocumento(std::initializer_list<CampoDoCabecalho> documento, const QString &legendaPessoa);
    // A caption and its value label on "Detalhes", after the person block.
    QLabel *Detalhe(const QString &legenda, const char *nome);

    // Opens qryPrincipal with the debtor bound as :id and the logged user as :idUsuario; the text is saved
    // under `arquivo` when given.
    void AbrePrincipal(const QString &sql, int ID, const QString &arquivo = QString());
    // A column of qryPrincipal (null without a row or without the column).
    QVariant Campo(const char *nome) const;
    // The same as trimmed text; empty when null.
    QString TextoCampo(const char *nome) const;
    // Fills the person and address block from qryPrincipal: the kind's person (natural or legal), the
    // branch line, the SMS phone, the address line (street and the number column), district, complement
    // column, city and state.
    void PreenchePessoa(bool fisica, const char *campoNumero, const char *campoComplemento);
    // Opens the debtor (AbrePrincipal) and, when found, fills the header lines of CabecalhoDoDocumento, the
    // person's name (nmPessoa), the person block (PreenchePessoa) and the reference point (dsPontoRefReside) of
    // the kinds that show it; false when the debtor is not found.
    bool MostraPrincipal(const QString &sql, int ID, const char *campoNumero, const char *campoComplemento,
                         const QString &arquivo = QString());
    // The notices of the contract the debt belongs to, when it has one (idContrato): its overdue instalments
    // (under cdContrato and the holder's `campoTitular`) and retirees, and with `consignado` the payroll-loan
    // limit of a natural person (cdCPF).
    void AvisosDoContrato(const char *campoTitular, bool consignado);
    // Whether the person block shows a natural person.
    bool PessoaFisica() const;
    // Whether the logged user's branch and the debtor's show the boleto on screen.
    void DefineBoletoEmTela();

private:
    void LimpaDetalhes();
    QGridLayout *m_cabecalho, *m_detalhes;
    Documento m_documento;
    struct LinhaDoCabecalho {
        QLabel *rotulo;
        const char *coluna;
        bool data;
    };
    QList<LinhaDoCabecalho> m_linhas;
};

} // namespace cashdesk
