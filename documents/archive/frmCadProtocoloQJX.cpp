/*
 * Edits protocols as master records and lists the history of the current one on a second tab. The
 * constructor describes fields, searches and grid to the base class; SetFields lets the base fill
 * the form and then reloads the history for ChaveID. Adding an entry shows TfrmCadHistorico
 * through the MostraHistorico hook, inserts the entry when the result is 1 and reloads the list.
 * The number and date fields are not for typing, so they are disabled again after the base calls.
 */
#include "documents/archive/frmCadProtocoloQJX.h"
#include "documents/archive/ProtocolosQJX.h"
#include "documents/archive/frmCadHistorico.h"
#include "core/Local.h"
#include "core/Operacoes.h"
#include "core/Telas.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmCadProtocoloQJX);

TfrmCadProtocoloQJX::TfrmCadProtocoloQJX(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadProtocoloQJX"));
    setWindowTitle(QStringLiteral("Cadastro de Protocolo do QJX"));
    // Opened by a command of the main window: its codes are named here.
    DefineOperacoes(op::ProtocoloQJX);
    pgcDados->setTabText(0, QStringLiteral("Dados"));
    DescreveTabela(QStringLiteral("qjxProtocolo"), QStringLiteral("idProtocolo"));
    edtNumero = CampoNumero(QStringLiteral("nnProtocolo"), QStringLiteral("Número do Protocolo"));
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setEnabled(false);
    edtData = CampoData(QStringLiteral("dtProtocolo"), QStringLiteral("Data Da Solicitação:"));
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setEnabled(false);
    edtAssunto = CampoTexto(QStringLiteral("dsAssunto"), QStringLiteral("Assunto:"));
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setMaxLength(200);
    mmoDescricao = CampoMemo(QStringLiteral("dsProtocolo"), QStringLiteral("Descrição:"));
    mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    cbbTipoProtocolo = CampoLista(QStringLiteral("idTipoProtocolo"), QStringLiteral("Tipo Protocolo"),
                                  QStringLiteral("select idTipoProtocolo as chave, nmTipoProtocolo as texto from qjxTipoProtocolo order by nmTipoProtocolo"),
                                  QStringLiteral(" -- SELECIONE UM TIPO PROTOCOLO -- "));
    cbbTipoProtocolo->setObjectName(QStringLiteral("cbbTipoProtocolo"));
    cbbDestino = CampoLista(QStringLiteral("idDestino"), QStringLiteral("Destino:"),
                            QStringLiteral("select idDestino as chave, nmDestino as texto from qjxDestino order by nmDestino"),
                            QStringLiteral(" -- SELECIONE UM DESTINO -- "));
    cbbDestino->setObjectName(QStringLiteral("cbbDestino"));
    cbbStatus = CampoLista(QStringLiteral("idStatus"), QStringLiteral("Status:"),
                           QStringLiteral("select idStatus as chave, nmStatus as texto from qjxStatus order by nmStatus"),
                           QStringLiteral(" -- SELECIONE UM STATUS -- "));
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    for (const char *c : {"idTipoProtocolo", "idDestino", "idStatus"})
        CampoDescrito(QString::fromLatin1(c)).nuloSeVazio = false;
    // A protocol says what it is about and of which type before it is saved.
    CampoDescrito(QStringLiteral("dsAssunto")).obrigatorio = QStringLiteral("Informe o Assunto do protocolo!");
    CampoDescrito(QStringLiteral("idTipoProtocolo")).obrigatorio = QStringLiteral("Selecione o Tipo do protocolo!");
    // Neither parameter has a field on this form, so both are supplied with an empty QVariant.
    ParametrosFixos << qMakePair(QStringLiteral("dtPrevisto"), QVariant())
                    << qMakePair(QStringLiteral("idUsuarioSolicitante"), QVariant());
    // Asked for separately because no field or grid column described here names it.
    ColunasExtras << QStringLiteral("idUsuarioSolicitante");
    OrdemDescrita = QStringLiteral("nnProtocolo");
    LimiteDescrito = 100;
    // Searching for 12 finds protocol 12 but not 112. Because the column is cast to text, input
    // such as "abc" matches nothing instead of failing a numeric conversion. The :numero parameter
    // is supplied by CondicaoBusca.
    AdicionaBusca(QStringLiteral("Número do Protocolo"), QStringLiteral("cast(nnProtocolo as text) = :numero"));
    // The name is resolved to keys in a subselect, so the condition needs only idDestino from the
    // protocol's own table; ilike ignores case.
    AdicionaBusca(QStringLiteral("Destino"), QStringLiteral("idDestino in (select D.idDestino from qjxDestino D where D.nmDestino ilike :texto)"));
    AdicionaBusca(QStringLiteral("Tipo Protocolo"),
                  QStringLiteral("idTipoProtocolo in (select T.idTipoProtocolo from qjxTipoProtocolo T where T.nmTipoProtocolo ilike :texto)"));
    AdicionaBusca(QStringLiteral("Assunto"), QStringLiteral("dsAssunto ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("nnProtocolo"), QStringLiteral("Número"), 70);
    AdicionaColunaGrade(QStringLiteral("dtProtocolo"), QStringLiteral("Data Solicitação"), 100);
    AdicionaColunaGrade(QStringLiteral("dsAssunto"), QStringLiteral("Assunto"), 480);

    // Created without a parent; addTab below hands the page, and with it the button and the list,
    // to the tab widget.
    tbsHistorico = new QWidget;
    tbsHistorico->setObjectName(QStringLiteral("tbsHistorico"));
    auto *v = new QVBoxLayout(tbsHistorico);
    btnIncluirHistorico = new QPushButton(QStringLiteral("Incluir Histórico"), tbsHistorico);
    btnIncluirHistorico->setObjectName(QStringLiteral("btnIncluirHistorico"));
    SetTag(btnIncluirHistorico, op::IncluirHistoricoQJX);
    lsvHistorico = new QTreeWidget(tbsHistorico);
    lsvHistorico->setObjectName(QStringLiteral("lsvHistorico"));
    lsvHistorico->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Protocolo"), QStringLiteral("Data"),
                                   QStringLiteral("Evento"), QStringLiteral("Usuário")});
    lsvHistorico->setRootIsDecorated(false);
    lsvHistorico->header()->resizeSection(0, 300);
    v->addWidget(btnIncluirHistorico, 0, Qt::AlignLeft);
    v->addWidget(lsvHistorico, 1);
    pgcDados->addTab(tbsHistorico, QStringLiteral("Histórico"));
    connect(btnIncluirHistorico, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnIncluirHistoricoClick(); }); });
    MostraHistorico = [](TfrmCadHistorico *f) { return Local->MostraForm(f, true); };
}

QString TfrmCadProtocoloQJX::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // The base builds the condition first and params is completed afterwards. The extra parameter
    // goes in for whichever search item is chosen, not just for the number search.
    const QString condicao = TfrmCad_SPMestreDetalhe::CondicaoBusca(item, texto, params);
    // The number is compared whole, as text.
    params.insert(QStringLiteral("numero"), texto.trimmed());
    return condicao;
}

void TfrmCadProtocoloQJX::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // If the base call did not lead to an include, the date on the form must not be overwritten.
    if (GetOp() != TOperacao::i)
        return;
    // The proposed date comes from the server, so a wrong workstation clock does not affect it.
    edtData->setData(Local->DataServidor().date());
    edtNumero->setEnabled(false);
    edtData->setEnabled(false);
}

void TfrmCadProtocoloQJX::SetFields()
{
    // The history is loaded last because MontaHistorico reads ChaveID, which must already belong
    // to the record being shown.
    TfrmCad_SPMestreDetalhe::SetFields();
    edtNumero->setEnabled(false);
    edtData->setEnabled(false);
    MontaHistorico();
}

void TfrmCadProtocoloQJX::Foco()
{
    // The number and date fields are disabled, so the subject is the first field that can take
    // typing.
    edtAssunto->setFocus();
    edtAssunto->selectAll();
}

void TfrmCadProtocoloQJX::MontaHistorico()
{
    // Clearing comes before the key test, so a form with no saved protocol shows an empty list and
    // not the entries of the previous one.
    lsvHistorico->clear();
    if (ChaveID <= 0)
        return;
    for (const qjx::LinhaHistorico &l : qjx::Historico(ChaveID)) {
        auto *it = new QTreeWidgetItem(lsvHistorico, {l.dsHistorico, QString::number(l.nnProtocolo),
                                                      l.dtHistorico.toString(QStringLiteral("dd/MM/yyyy")), l.nmEvento, l.nmLogin});
        // No column shows the entry's key, so it is kept on the row itself.
        it->setData(0, Qt::UserRole, l.idHistorico);
    }
}

void TfrmCadProtocoloQJX::btnIncluirHistoricoClick()
{
    TfrmCadHistorico dlg(this);
    // The dialog does not fill itself: the date and the event list must both be set before it is
    // shown.
    dlg.edtData->setText(Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    dlg.MontaEvento();
    // Only 1, the result of a validated Gravar, goes on to the insert. An empty hook counts as a
    // cancel.
    if (!MostraHistorico || MostraHistorico(&dlg) != 1)
        return;
    // The date makes a round trip through the edit's text, so this format must stay the same as
    // the one used to write it above; otherwise fromString returns an invalid date.
    qjx::InsereHistorico(ChaveID, dlg.mmoDescricao->toPlainText(),
                         QDate::fromString(dlg.edtData->text(), QStringLiteral("dd/MM/yyyy")), ui::CbbChaveEscolhida(dlg.cbbEvento));
    MontaHistorico();
}
