/*
 * Shows the invoices of a CliniTavoro contract or pre-contract sale and settles the ticked ones.
 * ExibeInformacoes loads the debtor first and the open invoices next, because the first step sets
 * flClienteTavoro, which decides the price in the second. IDPrincipal ties the steps together: the
 * beneficiaries tab, the settlement process and the authentication read it, and LimpaTela sets it
 * back to zero. Settling starts in ProcessoDaTela, may ask for documents, and hands the ticked
 * invoices to a TProcessoDeBaixaCliniTavoro that works on this frame.
 */
#include "cashdesk/telas/frameBaixaCliniTavoro.h"

#include "cashdesk/baixa/BaixaCliniTavoro.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frmRegistroDocumentoCliniTavoro.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace frameClinica {

// A null or unreadable value turns into an invalid QDate and gives an empty text, so a missing
// date leaves its label or cell blank. The month comes second: 5 March starts as 05/03.
QString Data(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace frameClinica

TframeBaixaCliniTavoro::TframeBaixaCliniTavoro(QWidget *parent)
    : TframeBaixaExternaPAI("frameBaixaCliniTavoro", QStringLiteral("FATURAS - CLINITAVORO"), parent)
{
    // A style sheet set on the frame reaches its descendants, so labels created later in this
    // constructor turn blue as well.
    setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 96, 191); }"));
    // No connection is held from here on; MontaDadosPrincipais assigns one just before each open,
    // so the query must not be opened by another path without doing the same.
    qryPrincipal->setConnection(nullptr);

    // The label pointers have no initialiser in the class. Each one must be assigned in this
    // constructor, because LimpaTela and MontaDadosPrincipais dereference them without a test.
    CabecalhoDoContrato(lblCdContrato, lblDtContrato, lblNmCliente, lblCdCPF, lblCdRG);
    lblClienteTavoroEmDias = RotuloDeDados(this, Cabecalho, QStringLiteral("Cliente TAVORO Ativo"), "lblClienteTavoroEmDias");

    Detalhes->addRow(new QLabel(QStringLiteral("Pessoa Física"), tbsDetalhes));
    // CPF and RG appear twice, in the header and on the details page, hence the second pair of
    // labels; MontaDadosPrincipais copies the header's text into them.
    DetalhesDaPessoa(lblDtAdesao, lblCdCpf2, "lblCdCpf2", lblcdRg2, "lblcdRg2", lblCdTelefones, lblDtNascimento);
    lblFoneSMS = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Fone SMS:"), "lblFoneSMS");
    Detalhes->addRow(new QLabel(QStringLiteral("Residência"), tbsDetalhes));
    lblEndereco = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Endereço:"), "lblEndereco");
    lblDsComplemento = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Complemento:"), "lblDsComplemento");
    lblNmCidadeReside = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Cidade:"), "lblNmCidadeReside");
    lblNmBairro = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Bairro:"), "lblNmBairro");
    lblNmEstadoReside = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Estado:"), "lblNmEstadoReside");

    tbsBeneficiarios = new QWidget;
    tbsBeneficiarios->setObjectName(QStringLiteral("tbsBeneficiarios"));
    lsvBeneficiarios = new QTreeWidget(tbsBeneficiarios);
    lsvBeneficiarios->setObjectName(QStringLiteral("lsvBeneficiarios"));
    lsvBeneficiarios->setRootIsDecorated(false);
    lsvBeneficiarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvBeneficiarios->setHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Nome"), QStringLiteral("Parentesco"),
                                       QStringLiteral("Nascimento"), QStringLiteral("Carência"), QStringLiteral("Falecimento"),
                                       QStringLiteral("Adicional")});
    (new QVBoxLayout(tbsBeneficiarios))->addWidget(lsvBeneficiarios);
    pgcFaturas->addTab(tbsBeneficiarios, QStringLiteral("Beneficiarios"));
    // Beneficiaries are queried when their tab is opened, not with the rest of the debtor, so
    // loading a contract doesn't pay for that query. The IDPrincipal test keeps a cleared screen
    // from querying for id 0.
    connect(pgcFaturas, &QTabWidget::currentChanged, this, [this] {
        if (pgcFaturas->currentWidget() == tbsBeneficiarios && IDPrincipal > 0)
            MontaBeneficiarios();
    });
}

void TframeBaixaCliniTavoro::LimpaTela()
{
    // Zeroing the id comes with emptying the labels: from here the beneficiaries tab loads nothing
    // until another debtor is shown.
    IDPrincipal = 0;
    m_nmCliente.clear();
    for (QLabel *l : {lblCdContrato, lblDtContrato, lblNmCliente, lblCdCPF, lblCdRG, lblDtAdesao, lblCdCpf2, lblcdRg2,
                      lblCdTelefones, lblDtNascimento, lblFoneSMS, lblEndereco, lblDsComplemento, lblNmCidadeReside,
                      lblNmBairro, lblNmEstadoReside})
        l->clear();
    lsvBeneficiarios->clear();
    TframeBaixaExternaPAI::LimpaTela();
}

// Fills the header and details from one row and settles flClienteTavoro. Call it before
// MontaFaturasAbertas, which reads that flag to choose between the full and the discounted value.
void TframeBaixaCliniTavoro::MontaDadosPrincipais(int ID)
{
    // Closed before its connection and SQL are replaced, as the same query object serves one
    // debtor after another.
    qryPrincipal->close();
    qryPrincipal->setConnection(&ConexaoTavoroSaude());
    // flPreContrato picks the SQL here and in the other three loaders, so it has to be set before
    // ExibeInformacoes and stay unchanged while that debtor is on screen; otherwise the same id
    // would be looked up as the other kind of record.
    qryPrincipal->setSQL(SqlDadosCliniTavoro(flPreContrato));
    qryPrincipal->bind(QStringLiteral("id"), ID);
    qryPrincipal->open();
    auto campo = [&](const char *n) { return qryPrincipal->fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
    lblCdContrato->setText(campo("cdContrato"));
    lblDtContrato->setText(frameClinica::Data(qryPrincipal->value(QStringLiteral("dtAdesao"))));
    lblDtAdesao->setText(lblDtContrato->text());
    // Kept apart from the label because Autenticar passes the name on with each payment.
    m_nmCliente = campo("nmPessoa");
    lblNmCliente->setText(m_nmCliente);
    lblCdCPF->setText(campo("cdCPF"));
    lblCdCpf2->setText(lblCdCPF->text());
    lblCdRG->setText(campo("cdRG"));
    lblcdRg2->setText(lblCdRG->text());
    lblCdTelefones->setText(campo("cdTelefones"));
    lblDtNascimento->setText(frameClinica::Data(qryPrincipal->value(QStringLiteral("dtNascimento"))));
    lblFoneSMS->setText(campo("cdFoneSMS"));
    lblEndereco->setText(campo("nmLogradouro") + QStringLiteral("  ") + campo("nnEnderecoReside"));
    lblDsComplemento->setText(campo("dsComplementoReside"));
    lblNmCidadeReside->setText(campo("nmCidade"));
    lblNmEstadoReside->setText(campo("nmEstado"));
    lblNmBairro->setText(campo("nmBairro"));
    // The CPF just written to the header is the key of this check, so the label must be filled
    // first.
    flClienteTavoro = ClienteTavoroAtivo(lblCdCPF->text());
    lblClienteTavoroEmDias->setText(flClienteTavoro ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
}

void TframeBaixaCliniTavoro::MontaFaturasAbertas(int ID)
{
    qryFaturasAbertas->close();
    qryFaturasAbertas->setConnection(&ConexaoTavoroSaude());
    qryFaturasAbertas->setSQL(SqlFaturasAbertasCliniTavoro(flPreContrato));
    qryFaturasAbertas->bind(QStringLiteral("id"), ID);
    // The reference time comes from Local->DataServidor(), not from this computer's clock.
    qryFaturasAbertas->bind(QStringLiteral("agora"), Local->DataServidor());
    qryFaturasAbertas->open();
    // The callback reads the row on which qryFaturasAbertas stands and writes columns 1 and 2,
    // value and due date.
    PreencheAbertas([this](QTreeWidgetItem *item) {
        // The discount needs both an active TAVORO client and a row with flDesconto equal to 1.
        // With vlFatura 100 and vlComDesconto 80, such a client sees 80; if either condition
        // fails, the list shows 100.
        const bool desconto = flClienteTavoro && qryFaturasAbertas->fieldByName(QStringLiteral("flDesconto")).asInteger() == 1;
        const QVariant valor = qryFaturasAbertas->value(desconto ? QStringLiteral("vlComDesconto") : QStringLiteral("vlFatura"));
        item->setText(1, TextoMoeda(util::Dinheiro::deVariant(valor)));
        item->setText(2, frameClinica::Data(qryFaturasAbertas->value(QStringLiteral("dtVencimento"))));
    });
    HabilitaBaixa(QStringLiteral("Não existem Faturas Abertas neste contrato!"));
}

void TframeBaixaCliniTavoro::MontaFaturasPagas(int ID)
{
    qryFaturasPagas->close();
    qryFaturasPagas->setConnection(&ConexaoTavoroSaude());
    qryFaturasPagas->setSQL(SqlFaturasPagasCliniTavoro(flPreContrato));
    qryFaturasPagas->bind(QStringLiteral("id"), ID);
    qryFaturasPagas->open();
    // Emptied before the loop, so loading the paid list again replaces the rows instead of
    // repeating them.
    lsvFaturasPagas->clear();
    for (qryFaturasPagas->first(); !qryFaturasPagas->eof(); qryFaturasPagas->next()) {
        QTreeWidgetItem *item = NovaLinhaPaga();
        item->setText(1, TextoMoeda(util::Dinheiro::deVariant(qryFaturasPagas->value(QStringLiteral("vlFatura")))));
        item->setText(2, frameClinica::Data(qryFaturasPagas->value(QStringLiteral("dtVencimento"))));
        item->setText(3, qryFaturasPagas->fieldByName(QStringLiteral("dtPago")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(4, TextoMoeda(util::Dinheiro::deVariant(qryFaturasPagas->value(QStringLiteral("vlPago")))));
        item->setText(5, qryFaturasPagas->fieldByName(QStringLiteral("nmLogin")).asString().trimmed());
        item->setText(6, qryFaturasPagas->fieldByName(QStringLiteral("nmUsuario")).asString().trimmed());
    }
}

void TframeBaixaCliniTavoro::MontaBeneficiarios()
{
    // A query local to the method leaves qryPrincipal and the invoice queries on their current
    // rows when the user switches tabs.
    db::Query q(&ConexaoTavoroSaude());
    q.setSQL(SqlBeneficiariosCliniTavoro(flPreContrato));
    q.bind(QStringLiteral("id"), IDPrincipal);
    q.open();
    lsvBeneficiarios->clear();
    // Read once, so all the rows are compared with the same instant.
    const QDateTime agora = QDateTime::currentDateTime();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QTreeWidgetItem(lsvBeneficiarios);
        // The person's id travels hidden in the first column, next to the dependant's sequence
        // number shown there.
        item->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        item->setText(0, q.fieldByName(QStringLiteral("sqDependente")).asString().trimmed());
        item->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
        item->setText(2, q.fieldByName(QStringLiteral("dsParentesco")).asString().trimmed());
        item->setText(3, frameClinica::Data(q.value(QStringLiteral("dtNascimento"))));
        const QDate carencia = q.fieldByName(QStringLiteral("dtCarencia")).asDate();
        item->setText(4, frameClinica::Data(carencia));
        const QDate falecimento = q.fieldByName(QStringLiteral("dtFalecimento")).asDate();
        item->setText(5, frameClinica::Data(falecimento));
        item->setText(6, q.fieldByName(QStringLiteral("dsAdicional")).asString());
        // In a waiting period: red; deceased: on silver.
        for (int c = 0; c < lsvBeneficiarios->columnCount(); ++c) {
            // The waiting period ends at midnight when dtCarencia begins: with the 10th as the
            // date, the row is red until the end of the 9th and normal from 00:00 on the 10th. The
            // colour is set cell by cell, and a row can be both red and on silver.
            if (carencia.isValid() && QDateTime(carencia, QTime(0, 0)) > agora)
                item->setForeground(c, QColor(Qt::red));
            if (falecimento.isValid())
                item->setBackground(c, QColor(192, 192, 192));
        }
    }
}

// The reference and the reader flag are ignored, and the paid list isn't loaded here.
void TframeBaixaCliniTavoro::ExibeInformacoes(int ID, const QString &, bool)
{
    IniciaExibicao(ID);
    MontaDadosPrincipais(ID);
    MontaFaturasAbertas(ID);
}

void TframeBaixaCliniTavoro::ProcessoDaTela(int QtdSel)
{
    // Without a host form there is no check box to read, and the process is told not to register
    // documents.
    ProcessoDeBaixaCliniTavoro(QtdSel, FormBaixa && FormBaixa->chbRegistrarDocumentos()->isChecked());
}

// The ticked rows decide what is settled; QtdSel is ignored and the marks are counted again here.
void TframeBaixaCliniTavoro::ProcessoDeBaixaCliniTavoro(int QtdSel, bool RegistraDocumento)
{
    Q_UNUSED(QtdSel);
    if (!FormBaixa || QtdFaturasMarcadas() == 0)
        return;
    // Collected before the dialog opens, so this copy, not a later state of the list, goes to the
    // process.
    const QList<FaturaMarcada> faturas = FaturasMarcadas();
    QList<DocumentoCliniTavoro> docs;
    if (RegistraDocumento) {
        auto &dialogo = TfrmRegistroDocumentoCliniTavoro::Fabrica();
        // The dialog receives the host's total and fills docs. When it returns false the method
        // leaves before the process exists, so no invoice is settled; with registration off, docs
        // goes on empty.
        if (!dialogo(this, util::Dinheiro::deDouble(FormBaixa->edtValor()->Valor()), docs)) {
            Local->MSG_OK(QStringLiteral("A opção 'Registrar Documentos' está marcada, mas não foi registrado nenhum "
                                         "documento.\nNENHUMA FATURA FOI BAIXADA!"),
                          true);
            return;
        }
    }
    TProcessoDeBaixaCliniTavoro processo(Local->Sessao(), *this, flPreContrato, IDPrincipal, docs);
    // The first lambda runs the settlement and the second tells whether at least one invoice was
    // settled. Both capture locals by reference, so they are valid only until this method returns.
    ExecutaBaixa([&] { processo.Baixa(faturas); }, [&] { return !processo.Baixadas().isEmpty(); });
}

void TframeBaixaCliniTavoro::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                        const QDate &dtVencimento, const QDateTime &DataPgto)
{
    // The contract or sale id, not the invoice id, goes into the authentication fields and the
    // receipt text; the invoice id travels as the first argument.
    AutenticaParcela(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto,
                     {CampoTipo(19), QString::number(IDPrincipal), CampoReferencia(cdReferencia), CampoValor(vlFatura),
                      CampoDataHora(DataPgto)},
                     QStringLiteral("da Parcela CliniTavoro: ") + QString::number(IDPrincipal), m_nmCliente);
}

} // namespace cashdesk
