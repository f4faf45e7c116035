/*
 * Holds what the cemetery settlement pages have in common: the data of one contract, its open and
 * paid invoices and the sum of the ticked ones. AbreRegistro drives the loading; AbrePrincipal and
 * AbreFaturasAbertas run a page's own SQL, with the key bound under the name in m_chave. Once
 * loaded, the list rows hold the interest and fine that count: the menu changes only their text,
 * and RecalculaValores adds that text up into FormBaixa. FormBaixa may be null, and the code that
 * writes to it tests for that.
 */
#include "cashdesk/telas/frameBaixaCemiterio.h"

#include "cashdesk/telas/frameBaixaExterna.h"
#include "cashdesk/telas/frmEditarMultaJuros.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/PecasDialogo.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace frameCemiterio {

const QString kSemLinha = QStringLiteral("Selecione a Fatura que Dejesa Editar a Multa e/ou Juros");

} // namespace frameCemiterio

// Builds the page around the widgets of TframeBaixaPAI. comTotal adds a sixth column, for which
// the open invoices' SQL must supply vlTotal; chave names the SQL parameter of the key; sqlPagas
// is kept for MontaFaturasPagas. nomeRemoverAmbos is only the object name of the last menu action.
TframeBaixaCemiterio::TframeBaixaCemiterio(const QString &titulo, const char *nomeRemoverAmbos, bool comTotal,
                                           const QString &chave, const QString &sqlPagas, QWidget *parent)
    : TframeBaixaPAI(parent), m_comTotal(comTotal), m_chave(chave), m_sqlPagas(sqlPagas)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    lblTipoDeFatura->setText(titulo);
    QFont f = lblTipoDeFatura->font();
    f.setBold(true);
    lblTipoDeFatura->setFont(f);
    lblTipoDeFatura->setStyleSheet(QStringLiteral("color: black;"));

    m_cabecalho = new QFormLayout;
    lblCdContrato = RotuloDeDados(this, m_cabecalho, QStringLiteral("Contrato:"), "lblCdContrato");
    // Position 1 puts the header form below the first item of the base's layout. The cast relies
    // on that layout being a QVBoxLayout, and so does the one on the details page.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, m_cabecalho);

    auto *det = new QFormLayout;
    lblFlPessoaFisica = new QLabel(QStringLiteral("Pessoa Física"), tbsDetalhes);
    lblFlPessoaFisica->setObjectName(QStringLiteral("lblFlPessoaFisica"));
    det->addRow(lblFlPessoaFisica);
    lblNmFilial = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Filial:"), "lblNmFilial");
    lblDtAdesao = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Adesão:"), "lblDtAdesao");
    lblCdCPF = RotuloDeDados(tbsDetalhes, det, QStringLiteral("CPF:"), "lblCdCPF");
    // The caption labels of CPF, RG and birth date are kept as well, because CaptionsPessoaFisica
    // rewrites them for a company.
    lblCPF = qobject_cast<QLabel *>(det->labelForField(lblCdCPF));
    lblCdRG = RotuloDeDados(tbsDetalhes, det, QStringLiteral("RG:"), "lblCdRG");
    lblRG = qobject_cast<QLabel *>(det->labelForField(lblCdRG));
    lblCdTelefones = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Telefones:"), "lblCdTelefones");
    lblDtNascimento = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Nascimento:"), "lblDtNascimento");
    lblNascimento = qobject_cast<QLabel *>(det->labelForField(lblDtNascimento));
    lblFoneSMS = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Fone SMS:"), "lblFoneSMS");
    det->addRow(new QLabel(QStringLiteral("Residência"), tbsDetalhes));
    lblEndereco = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Endereço:"), "lblEndereco");
    lblNmBairro = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Bairro:"), "lblNmBairro");
    lblDsComplemento = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Complemento:"), "lblDsComplemento");
    lblNmCidadeReside = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Cidade:"), "lblNmCidadeReside");
    lblNmEstadoReside = RotuloDeDados(tbsDetalhes, det, QStringLiteral("Estado:"), "lblNmEstadoReside");
    lblCPF->setObjectName(QStringLiteral("lblCPF"));
    lblRG->setObjectName(QStringLiteral("lblRG"));
    lblNascimento->setObjectName(QStringLiteral("lblNascimento"));
    static_cast<QVBoxLayout *>(tbsDetalhes->layout())->addLayout(det);

    QStringList titulos = {QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                           QStringLiteral("Juros"), QStringLiteral("Multa")};
    if (comTotal)
        titulos << QStringLiteral("Total");
    lsvFaturasAbertas->setHeaderLabels(titulos);
    // The sub-item constants do not count the reference in column 0, so the column is the constant
    // plus 1. From the interest on, the columns get a fixed width and right alignment, the total
    // too when it exists.
    for (int c = siJuros + 1; c < titulos.size(); ++c) {
        lsvFaturasAbertas->setColumnWidth(c, 80);
        lsvFaturasAbertas->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    layout()->addWidget(new QLabel(QStringLiteral("Clique com o botão direito sobre a Parcela, Caso queira Remover os Juros e/ou Multa"), this));

    PopOPcoes = new QMenu(this);
    PopOPcoes->setObjectName(QStringLiteral("PopOPcoes"));
    auto acao = [this](const char *nome, const QString &texto) {
        QAction *a = PopOPcoes->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    EditarMultaJuros1 = acao("EditarMultaJuros1", QStringLiteral("Editar Multa / Juros"));
    RemoverJuros1 = acao("RemoverJuros1", QStringLiteral("Remover Juros"));
    RemoverMulta1 = acao("RemoverMulta1", QStringLiteral("Remover Multa"));
    RemoverJurosMulta1 = acao(nomeRemoverAmbos, QStringLiteral("Remover Juros/Multa"));
    connect(EditarMultaJuros1, &QAction::triggered, this, [this] { EditarMultaJuros1Click(); });
    connect(RemoverJuros1, &QAction::triggered, this, [this] { RemoveEncargos(true, false); });
    connect(RemoverMulta1, &QAction::triggered, this, [this] { RemoveEncargos(false, true); });
    connect(RemoverJurosMulta1, &QAction::triggered, this, [this] { RemoveEncargos(true, true); });
    lsvFaturasAbertas->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports the clicked point in the coordinates of its viewport, so the viewport
    // has to map it; mapping from the list itself would shift the menu by the header's height.
    connect(lsvFaturasAbertas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopOPcoes->popup(lsvFaturasAbertas->viewport()->mapToGlobal(p));
    });
}

// Returns a reference to one function shared by all these pages, so assigning to it replaces the
// authentication for every one of them. The default asks for the session at each call, not once at
// creation. Autenticar skips the step when the function is empty.
TframeBaixaCemiterio::Autenticacao &TframeBaixaCemiterio::FabricaAutenticacao()
{
    static Autenticacao f = [](QWidget *dono, const DadosDaAutenticacao &dados) {
        AutenticaPagamento(dono, Local->Sessao(), dados);
    };
    return f;
}

// Turns the decimal point of the SQL text into a comma, so 1234.50 becomes 1234,50. The cells
// filled this way are read back by LeValor, so the two have to agree on the format.
QString TframeBaixaCemiterio::TextoDoValor(util::Dinheiro valor)
{
    return valor.paraSql().replace(QLatin1Char('.'), QLatin1Char(','));
}

// Rows are appended to the header form, so the order of the calls is the order on screen, below
// the contract's row.
QLabel *TframeBaixaCemiterio::RotuloDoCabecalho(const QString &legenda, const char *nome)
{
    return RotuloDeDados(this, m_cabecalho, legenda, nome);
}

// Returns only the label of the page's own code; the other two go straight into members that
// MostraPessoa and LimpaCemiterio use without a null test.
QLabel *TframeBaixaCemiterio::CabecalhoDoCemiterio(const QString &legenda, const char *nome)
{
    QLabel *codigo = RotuloDoCabecalho(legenda, nome);
    lblDtAquisicaoJazigo = RotuloDoCabecalho(QStringLiteral("Dt. Aquisição Jazigo"), "lblDtAquisicaoJazigo");
    lblNmPessoa = RotuloDoCabecalho(QStringLiteral("Concessionário:"), "lblNmPessoa");
    return codigo;
}

// Chooses the label and the query field that name the document in Autenticar. Until it is called
// m_documento is expected to be null, and the receipt's contract text then stays empty.
void TframeBaixaCemiterio::DocumentoDaAutenticacao(QLabel *rotulo, const char *campo, const QString &prefixo)
{
    m_documento = rotulo;
    m_campoDocumento = campo;
    m_prefixoDocumento = prefixo;
}

// Opens the record with the given key on the open-invoices page. It returns false when the main
// query found nothing, though the invoices are loaded in that case too. The notices about the
// person come last and only for a record tied to a plan contract.
bool TframeBaixaCemiterio::AbreRegistro(int ID)
{
    {
        // The page changes without currentChanged being emitted, so no slot runs on it while
        // IDPrincipal still names the previous record.
        QSignalBlocker b(pgcFaturas);
        pgcFaturas->setCurrentWidget(tbsFaturasAbertas);
    }
    IDPrincipal = ID;
    MontaDadosPrincipais(ID);
    MontaFaturasAbertas(ID);

    const db::Query &p = *qryPrincipal;
    if (p.isEmpty())
        return false;
    const QVariant plano = p.value(QStringLiteral("idContratoPlano"));
    if (!plano.isNull()) {
        VerificaAposentados(plano.toInt());
        // The caption doubles as the record's state: CaptionsPessoaFisica wrote it, and a change
        // of its wording there has to be made here too.
        if (lblFlPessoaFisica->text() == QStringLiteral("Pessoa Física"))
            VerificaLimiteConsignado(Texto(p, "cdCPF"), plano.toInt());
    }
    return true;
}

// Runs the page's SQL and fills the labels that do not depend on the kind of person. Besides the
// key, the logged user is bound as "usuario". False means no record, with the labels untouched.
bool TframeBaixaCemiterio::AbrePrincipal(const QString &sql, int ID)
{
    qryPrincipal->close();
    qryPrincipal->setSQL(sql);
    qryPrincipal->bind(m_chave, ID);
    qryPrincipal->bind(QStringLiteral("usuario"), Local->idUsuario);
    qryPrincipal->open();
    const db::Query &q = *qryPrincipal;
    if (q.isEmpty())
        return false;
    lblCdContrato->setText(Texto(q, "cdContrato"));
    const QString estadoFilial = Texto(q, "EstadoF");
    // The state is appended only when there is one, so no loose dash is left behind the branch's
    // name.
    lblNmFilial->setText(Texto(q, "nmFilial") + (estadoFilial.isEmpty() ? QString() : QStringLiteral(" - ") + estadoFilial));
    lblCdTelefones->setText(Texto(q, "cdTelefones"));
    lblFoneSMS->setText(Texto(q, "cdFoneSMS"));
    return true;
}

// Ticks the first row whose reference starts with the text and stops there, so a short text
// matching several rows ticks one. Signals are not blocked, so the list emits itemChanged for the
// tick.
void TframeBaixaCemiterio::MarcaLinhaDaReferencia(const QString &ref)
{
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->text(0).startsWith(ref)) {
            item->setCheckState(0, Qt::Checked);
            break;
        }
    }
}

// Takes value, interest and fine from the row on which the open-invoices query stands, not from
// the list, so the caller has to position the query first and edits made in the list do not count.
void TframeBaixaCemiterio::PoeValorDaFatura(bool habilitaBaixar)
{
    const db::Query &q = *qryFaturasAbertas;
    const util::Dinheiro soma = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")))
                                + util::Dinheiro::deVariant(q.value(QStringLiteral("vlJuros")))
                                + util::Dinheiro::deVariant(q.value(QStringLiteral("vlMulta")));
    if (!FormBaixa)
        return;
    // The button is only ever enabled here; passing false leaves its state alone rather than
    // disabling it.
    FormBaixa->edtValor()->setValor(soma.paraDouble());
    if (habilitaBaixar)
        FormBaixa->btnBaixar()->setEnabled(true);
    FormBaixa->edtRecebido()->setFocus();
}

QString TframeBaixaCemiterio::Texto(const db::Query &q, const char *campo)
{
    const QString n = QString::fromLatin1(campo);
    // A column that the page's SQL does not select gives an empty text, which lets pages with
    // different columns share this code. Data has no such test, so its fields have to be in the
    // query.
    return q.hasField(n) ? q.fieldByName(n).asString().trimmed() : QString();
}

QString TframeBaixaCemiterio::Data(const db::Query &q, const char *campo)
{
    const QDate d = q.fieldByName(QString::fromLatin1(campo)).asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void TframeBaixaCemiterio::CaptionsPessoaFisica(bool fisica)
{
    lblFlPessoaFisica->setText(fisica ? QStringLiteral("Pessoa Física") : QStringLiteral("Pessoa Jurídica"));
    lblCPF->setText(fisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    lblRG->setText(fisica ? QStringLiteral("RG:") : QStringLiteral("Razão Social:"));
    lblNascimento->setText(fisica ? QStringLiteral("Nascimento:") : QString());
}

// Shows the person of the loaded record. The document number comes from cdCPF in both cases and
// only its caption changes; for a company the RG row carries the corporate name and the birth date
// is blank.
void TframeBaixaCemiterio::MostraPessoa(bool pessoaFisica)
{
    const db::Query &q = *qryPrincipal;
    lblNmPessoa->setText(Texto(q, "nmPessoa"));
    CaptionsPessoaFisica(pessoaFisica);
    lblCdCPF->setText(Texto(q, "cdCPF"));
    if (pessoaFisica) {
        lblCdRG->setText(Texto(q, "cdRG"));
        lblDtNascimento->setText(Data(q, "dtNascimento"));
    } else {
        lblCdRG->setText(Texto(q, "nmRazaoSocial"));
        lblDtNascimento->clear();
    }
}

void TframeBaixaCemiterio::DefineBoletoEmTela()
{
    flBoletoEmTela = qryPrincipal->fieldByName(QStringLiteral("flBoletoEmTela")).asBoolean();
    flBoletoEmTelaUsuario = qryPrincipal->fieldByName(QStringLiteral("flBoletoEmTelaUsuario")).asBoolean();
    // Needs the record's flag, the user's flag and the branch permission together. The permission
    // is asked last, and only when both flags are true.
    flBoletoEmTela = flBoletoEmTela && flBoletoEmTelaUsuario && PermiteCorbanFilialRestrita();
}

// Returns the page to its state without a record: key 0, empty labels, the captions of a natural
// person and the open list enabled. The header labels must exist by then, as CabecalhoDoCemiterio
// creates them.
void TframeBaixaCemiterio::LimpaCemiterio()
{
    IDPrincipal = 0;
    for (QLabel *l : {lblCdContrato, lblDtAquisicaoJazigo, lblNmPessoa, lblNmFilial, lblDtAdesao, lblCdCPF, lblCdRG,
                      lblCdTelefones, lblDtNascimento, lblFoneSMS, lblEndereco, lblNmBairro, lblDsComplemento,
                      lblNmCidadeReside, lblNmEstadoReside})
        l->clear();
    CaptionsPessoaFisica(true);
    lsvFaturasAbertas->setEnabled(true);
}

// Adds the row on which the query stands, unticked, with the invoice's key in the user data of
// column 0. The flag for user ticking is added to the item's existing flags, so those stay in
// force.
QTreeWidgetItem *TframeBaixaCemiterio::AdicionaLinhaAberta(bool comTotal)
{
    const db::Query &q = *qryFaturasAbertas;
    auto *item = new QTreeWidgetItem(lsvFaturasAbertas);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setText(0, Texto(q, "cdReferencia"));
    item->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idFatura")).asInteger());
    auto valor = [&](int subItem, const char *campo) {
        item->setText(subItem + 1, TextoDoValor(util::Dinheiro::deVariant(q.value(QString::fromLatin1(campo)))));
        item->setTextAlignment(subItem + 1, Qt::AlignRight | Qt::AlignVCenter);
    };
    valor(siValor, "vlFatura");
    item->setText(siVencimento + 1, Data(q, "dtVencimento"));
    valor(siJuros, "vlJuros");
    valor(siMulta, "vlMulta");
    if (comTotal)
        valor(siTotal, "vlTotal");
    return item;
}

// Loads the open invoices, with the server's clock bound as "agora" so that the workstation's date
// plays no part. porLinha, when given, runs right after each row is added, while the query still
// stands on that record.
void TframeBaixaCemiterio::AbreFaturasAbertas(const QString &sql, int ID, const QString &semFaturas,
                                              const std::function<void()> &porLinha)
{
    qryFaturasAbertas->close();
    qryFaturasAbertas->setSQL(sql);
    qryFaturasAbertas->bind(m_chave, ID);
    qryFaturasAbertas->bind(QStringLiteral("agora"), Local->DataServidor());
    qryFaturasAbertas->open();
    {
        // The block keeps the half-filled list from announcing changes, and it ends before the
        // message below is shown.
        QSignalBlocker b(lsvFaturasAbertas);
        lsvFaturasAbertas->clear();
        for (qryFaturasAbertas->first(); !qryFaturasAbertas->eof(); qryFaturasAbertas->next()) {
            AdicionaLinhaAberta(m_comTotal);
            if (porLinha)
                porLinha();
        }
    }
    const bool tem = !qryFaturasAbertas->isEmpty();
    // An empty list disables the settlement button before the message appears.
    if (FormBaixa)
        FormBaixa->btnBaixar()->setEnabled(tem);
    if (!tem)
        Local->MSG_OK(semFaturas);
}

void TframeBaixaCemiterio::MontaFaturasPagas(int ID)
{
    qryFaturasPagas->close();
    qryFaturasPagas->setSQL(m_sqlPagas);
    qryFaturasPagas->bind(m_chave, ID);
    qryFaturasPagas->open();
    PreenchePagas();
}

void TframeBaixaCemiterio::PreenchePagas()
{
    lsvFaturasPagas->clear();
    db::Query &q = *qryFaturasPagas;
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QTreeWidgetItem(lsvFaturasPagas);
        item->setText(0, Texto(q, "cdReferencia"));
        item->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idFatura")).asInteger());
        item->setText(1, TextoDoValor(util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")))));
        item->setText(2, Data(q, "dtVencimento"));
        const QDateTime pago = q.fieldByName(QStringLiteral("dtPago")).asDateTime();
        item->setText(3, pago.isValid() ? pago.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
        // An amount that is null leaves the cell empty, so it cannot be mistaken for a payment of
        // zero.
        const QVariant vlPago = q.value(QStringLiteral("vlPago"));
        item->setText(4, vlPago.isNull() ? QString() : TextoMoeda(util::Dinheiro::deVariant(vlPago)));
        item->setText(5, Texto(q, "nmLogin"));
        item->setText(6, Texto(q, "nmPessoa"));
    }
}

// Sums what the ticked rows show, so interest and fines edited or removed by hand count as
// displayed. A row with 100,00, 2,00 and 1,50 adds 103,50. The total column is not read. With no
// row ticked the amount becomes zero.
void TframeBaixaCemiterio::RecalculaValores()
{
    if (!FormBaixa)
        return;
    util::Dinheiro total;
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // A cell that LeValor cannot read counts as zero.
        for (int s : {int(siValor), int(siJuros), int(siMulta)})
            total += LeValor(item->text(s + 1)).value_or(util::Dinheiro());
    }
    FormBaixa->edtValor()->setValor(total.paraDouble());
    FormBaixa->edtRecebido()->setFocus();
}

// Edits interest and fine of the current row, starting from the amounts it shows. Closing the
// dialog without OK changes nothing. The new amounts live only in the list: no query is run, and
// filling the list again brings back those of the database.
void TframeBaixaCemiterio::EditarMultaJuros1Click()
{
    QTreeWidgetItem *item = ItemAtualOuAviso(lsvFaturasAbertas, frameCemiterio::kSemLinha);
    if (!item) {
        lsvFaturasAbertas->setFocus();
        return;
    }
    TfrmEditarMultaJuros dlg(this);
    if (LarguraDoEditor > 0)
        dlg.resize(LarguraDoEditor, dlg.height());
    dlg.vlJuros = LeValor(item->text(siJuros + 1)).value_or(util::Dinheiro()).paraDouble();
    dlg.vlMulta = LeValor(item->text(siMulta + 1)).value_or(util::Dinheiro()).paraDouble();
    if (dlg.exec() != 1)
        return;
    // Blocked so that the two cells do not each emit itemChanged; the sum is then brought up to
    // date once, by the explicit call.
    QSignalBlocker b(lsvFaturasAbertas);
    item->setText(siJuros + 1, TextoDoValor(util::Dinheiro::deDouble(dlg.edtJuros->Valor())));
    item->setText(siMulta + 1, TextoDoValor(util::Dinheiro::deDouble(dlg.edtMulta->Valor())));
    RecalculaValores();
}

// Sets the chosen charges of the current row to zero, whether or not it is ticked; the sum changes
// only if it is.
void TframeBaixaCemiterio::RemoveEncargos(bool juros, bool multa)
{
    QTreeWidgetItem *item = ItemAtualOuAviso(lsvFaturasAbertas, frameCemiterio::kSemLinha);
    if (!item) {
        lsvFaturasAbertas->setFocus();
        return;
    }
    QSignalBlocker b(lsvFaturasAbertas);
    if (juros)
        item->setText(siJuros + 1, TextoDoValor(util::Dinheiro()));
    if (multa)
        item->setText(siMulta + 1, TextoDoValor(util::Dinheiro()));
    RecalculaValores();
}

// Collects the data of a settled invoice and hands them to the authentication function. The
// header's label gives the document at first; if the invoice is in the open-invoices query, its
// own field and kind replace that. Otherwise the kind stays 0.
void TframeBaixaCemiterio::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                      const QDate &dtVencimento, const QDateTime &DataPgto)
{
    const QString rcContrato = m_documento ? m_prefixoDocumento + m_documento->text() : QString();
    QString documento = m_documento ? m_documento->text() : QString();
    int idTipoFatura = 0;
    // The query must still hold the invoice as it was loaded before the settlement. locate also
    // moves its current row, which PoeValorDaFatura would read.
    if (qryFaturasAbertas->active() && qryFaturasAbertas->locate(QStringLiteral("idFatura"), idFatura)) {
        documento = Texto(*qryFaturasAbertas, m_campoDocumento);
        idTipoFatura = qryFaturasAbertas->fieldByName(QStringLiteral("idTipoFatura")).asInteger();
    }
    DadosDaAutenticacao d;
    d.idFatura = idFatura;
    d.campos = CamposDaFatura(idTipoFatura, documento, cdReferencia.trimmed(), vlFatura, DataPgto);
    d.cdReferencia = cdReferencia.trimmed();
    d.vlFatura = vlFatura;
    d.dtVencimento = dtVencimento;
    d.DataPgto = DataPgto;
    d.rcContrato = rcContrato;
    d.rcNome = qryPrincipal->active() && !qryPrincipal->isEmpty() ? Texto(*qryPrincipal, "nmPessoa") : QString();
    // Bound by reference, so the shared function is called and not a copy of it.
    if (auto &f = FabricaAutenticacao())
        f(this, d);
}

// Tells whether a reference that was looked for is already paid and, if so, selects its row. The
// search uses ref while the messages show Referencia. palavra must be a feminine noun to fit the
// fixed words: "parcela" gives "A parcela '...' já está paga!".
void TframeBaixaCemiterio::MostraReferenciaPaga(const QString &ref, const QString &Referencia, const QString &palavra)
{
    // The page is shown before the paid query is tested; if that query is not open by then, the
    // reference is reported as not found.
    pgcFaturas->setCurrentWidget(tbsFaturasPagas);
    if (qryFaturasPagas->active() && qryFaturasPagas->locate(QStringLiteral("cdReferencia"), ref, true)) {
        Local->MSG_OK(QStringLiteral("A ") + palavra + QStringLiteral(" '") + Referencia + QStringLiteral("' já está paga!"));
        for (int i = 0; i < lsvFaturasPagas->topLevelItemCount(); ++i)
            if (lsvFaturasPagas->topLevelItem(i)->text(0).startsWith(ref)) {
                // The query and the list are searched separately; the first row starting with ref
                // is taken, as in MarcaLinhaDaReferencia.
                lsvFaturasPagas->setCurrentItem(lsvFaturasPagas->topLevelItem(i));
                break;
            }
    } else {
        Local->MSG_OK(QStringLiteral("A ") + palavra + QStringLiteral(" '") + Referencia + QStringLiteral("' não foi encontrada!"), true);
    }
    lsvFaturasPagas->setFocus();
}

} // namespace cashdesk
