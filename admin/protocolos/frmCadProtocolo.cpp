/*
 * Drives a screen for creating and consulting protocols on top of the inherited record handling.
 * For a new one, tbtIncluiClick fills the defaults, tbtGravaClick checks the input and calls the
 * inherited save, SetInsert supplies the procedure's values and SetKey takes the new id from it.
 * For an existing one, SetFields copies the row of QRY into the controls. ChaveID ties the parts
 * together, since the attachments and history pages read it when they load. idDestino and
 * idAssunto hold the wanted combo choices and must be set before RetornaDados.
 */
#include "admin/protocolos/frmCadProtocolo.h"
#include "admin/protocolos/AnexosProtocolo.h"
#include "admin/protocolos/HistoricoProtocolo.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadProtocolo);

namespace {
// Creates a named line edit. A max of 0 keeps Qt's default limit; with 50, longer text is cut,
// also when code sets it.
QLineEdit *edit(QWidget *pai, const char *nome, int max, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (max > 0)
        e->setMaxLength(max);
    e->setReadOnly(somenteLeitura);
    return e;
}
}

TfrmCadProtocolo::TfrmCadProtocolo(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadProtocolo"));
    setWindowTitle(QStringLiteral("Cadastro de Protocolo"));
    DefineTabela(QStringLiteral("proProtocolo"), QStringLiteral("idProtocolo"));
    AdicionaColunaGrade(QStringLiteral("nnProtocolo"), QStringLiteral("Número"), 50);
    AdicionaColunaGrade(QStringLiteral("dtProtocolo"), QStringLiteral("Data"), 120, TDateTimeColumn);
    AdicionaColunaGrade(QStringLiteral("dsTitulo"), QStringLiteral("Título"), 300);
    AdicionaColunaGrade(QStringLiteral("nmStatusSolicitacao"), QStringLiteral("Status Solic."), 100);
    // MontaQry compares these same texts, so a renamed choice must change there too, or it falls
    // into the date branch.
    cmbLocalizaPor->addItems({QStringLiteral("Número"), QStringLiteral("Título"), QStringLiteral("Status"),
                              QStringLiteral("Data")});
    // The date mask forces the dd/MM/yyyy shape that MontaQry parses. The empty mask lifts it
    // again, as a leftover one would refuse letters in a title search.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this] {
        EdtTextoLocaliza->setInputMask(cmbLocalizaPor->currentText() == QStringLiteral("Data")
                                           ? QStringLiteral("99/99/9999;_") : QString());
    });

    pgcDados->setTabText(0, QStringLiteral("Protocolo"));
    auto *f = new QFormLayout(tbsPrincipal);
    edtNnProtocolo = edit(tbsPrincipal, "edtNnProtocolo", 0, true);
    edtDtProtocolo = edit(tbsPrincipal, "edtDtProtocolo", 0, true);
    edtHhProtocolo = edit(tbsPrincipal, "edtHhProtocolo", 0, true);
    edtNmFilial = edit(tbsPrincipal, "edtNmFilial", 0, true);
    edtNmSolicitante = edit(tbsPrincipal, "edtNmSolicitante", 0, true);
    edtNmStatusSolicitacao = edit(tbsPrincipal, "edtNmStatusSolicitacao", 0, true);
    edtDsEmail = edit(tbsPrincipal, "edtDsEmail", 50, false);
    edtDsTelefone = edit(tbsPrincipal, "edtDsTelefone", 30, false);
    edtDsTitulo = edit(tbsPrincipal, "edtDsTitulo", 50, false);
    cmbDestino = new QComboBox(tbsPrincipal);
    cmbAssunto = new QComboBox(tbsPrincipal);
    redDsSolicitacao = new QTextEdit(tbsPrincipal);
    redDsSolicitacao->setAcceptRichText(false);
    f->addRow(QStringLiteral("Número"), edtNnProtocolo);
    f->addRow(QStringLiteral("Data"), edtDtProtocolo);
    f->addRow(QStringLiteral("Hora"), edtHhProtocolo);
    f->addRow(QStringLiteral("Filial"), edtNmFilial);
    f->addRow(QStringLiteral("Solicitante"), edtNmSolicitante);
    f->addRow(QStringLiteral("Status da Solicitação"), edtNmStatusSolicitacao);
    f->addRow(QStringLiteral("E-mail"), edtDsEmail);
    f->addRow(QStringLiteral("Telefone"), edtDsTelefone);
    f->addRow(QStringLiteral("Destino"), cmbDestino);
    f->addRow(QStringLiteral("Assunto"), cmbAssunto);
    f->addRow(QStringLiteral("Título"), edtDsTitulo);
    f->addRow(QStringLiteral("Texto"), redDsSolicitacao);
    // activated fires on a user's choice and not on setCurrentIndex, so MontaDestinos can select
    // an entry without loading the subjects an extra time during RetornaDados.
    connect(cmbDestino, &QComboBox::activated, this, [this] { MontaAssuntos(); });

    tbsAnexos = new QWidget;
    auto *va = new QVBoxLayout(tbsAnexos);
    va->addWidget(new QLabel(QStringLiteral("Anexos"), tbsAnexos));
    // The key goes in as a function, not as a number: the panel is built before a record is
    // loaded, and reading ChaveID at call time makes it follow the record on screen.
    Anexos = new TAnexosProtocolo(*Local, *Local, [this] { return ChaveID; }, tbsAnexos);
    va->addWidget(Anexos);
    btnAnexar = Anexos->btnAnexar;
    btnDownload = Anexos->btnDownload;
    btnExcluirAnexo = Anexos->btnExcluirAnexo;
    lsvAnexos = Anexos->lsvAnexos;
    chbMarcarTodosAnexos = Anexos->chbMarcarTodosAnexos;
    pgcDados->addTab(tbsAnexos, QStringLiteral("Anexos"));

    tbsHistorico = new QWidget;
    auto *vh = new QVBoxLayout(tbsHistorico);
    vh->addWidget(new QLabel(QStringLiteral("Histórico da solicitação"), tbsHistorico));
    lsvHistorico = ui::NovaListaDeLinhas(tbsHistorico, {QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Usuário")},
                                         {100, 450, 170});
    vh->addWidget(lsvHistorico);
    pgcDados->addTab(tbsHistorico, QStringLiteral("Histórico"));
    QtdAbasFixas = 1;

    // The two extra pages load when the user turns to them, and again on each visit. Attachments
    // also need a row in QRY, so nothing is loaded for them while the query is empty.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsAnexos && QRY.active() && !QRY.isEmpty())
            MontaAnexos();
        else if (pgcDados->widget(i) == tbsHistorico && QRY.active())
            MontaHistorico();
    });
    // A double click downloads the ticked attachments.
    connect(lsvAnexos, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!lsvAnexos->selectedItems().isEmpty())
            btnDownloadClick();
    });

    // Parameters are declared once here and filled by name in SetInsert, so a name added to this
    // list needs a setParam there. idProtocolo and Retorno come back from the procedure; SetKey
    // reads the first.
    SPI.setProcName(QStringLiteral("SPIproProtocolo2"));
    SPI.addParam(QStringLiteral("idProtocolo"), db::ParamDir::Out);
    for (const char *p : {"nnProtocolo", "dtProtocolo", "dsTitulo", "dsEMail", "dsTelefone", "dsSolicitacao",
                          "idSolicitante", "idFilial", "idStatusSolicitacao", "idStatusProducao", "dtPrevisao",
                          "dtConclusao", "nmResponsavel", "idAssunto", "flRejeicaoLida"})
        SPI.addParam(QString::fromLatin1(p));
    SPI.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

TfrmCadProtocolo::~TfrmCadProtocolo() = default;

// Builds the query in pieces for the current operation. The fixed part ends in a where clause that
// ties the rows to the logged-in user, so each later condition can begin with "and", while order
// and limit must come last. The left joins keep a protocol whose subject, status or branch has no
// match.
void TfrmCadProtocolo::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
        "select P.idProtocolo, P.nnProtocolo, P.dtProtocolo, PE.nmPessoa, PE.nmPessoa as nmSolicitante, P.dsTitulo,"
        "       P.idFilial, F.nmFilial, SS.nmStatusSolicitacao, SP.nmStatusProducao, P.dsEmail, P.dsTelefone,"
        "       P.idAssunto, A.idDestino, A.dsAssunto, D.nmDestino, P.idSolicitante, P.idStatusProducao,"
        "       P.idStatusSolicitacao, P.dtPrevisao, P.dtConclusao, P.nmResponsavel, P.flRejeicaoLida"
        "  from proProtocolo P"
        "  left join proStatusSolicitacao SS on SS.idStatusSolicitacao = P.idStatusSolicitacao"
        "  left join proStatusProducao SP on SP.idStatusProducao = P.idStatusProducao"
        "  left join proAssuntoDestino A on A.idAssunto = P.idAssunto"
        "  left join proDestino D on D.idDestino = A.idDestino"
        "  left join segUsuario U on U.idPessoa = P.idSolicitante"
        "  left join vwPessoa PE on PE.idPessoa = U.idPessoa"
        "  left join tbgFilial F on F.idFilial = P.idFilial"
        " where P.idSolicitante = :idUsuario"));
    QRY.bind(QStringLiteral("idUsuario"), Local->idUsuario);
    // These cases want the one record in ChaveID. Consulta covers a caller that opens the screen
    // on a given protocol; the user filter above still applies, so another requester's id gives an
    // empty result.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos || Consulta) {
        QRY.addSQL(QStringLiteral("   and P.idProtocolo = :idProtocolo"));
        QRY.bind(QStringLiteral("idProtocolo"), ChaveID);
    }
    if (op == TOperacao::l) {
        const QString texto = EdtTextoLocaliza->text().trimmed();
        const QString por = cmbLocalizaPor->currentText();
        if (por == QStringLiteral("Número")) {
            // The number is compared as text and in full: 12 finds 12 and not 123, and typed
            // letters give no match instead of a conversion error.
            QRY.addSQL(QStringLiteral("   and P.nnProtocolo::text = :texto"));
            QRY.bind(QStringLiteral("texto"), texto);
        } else if (por == QStringLiteral("Título")) {
            QRY.addSQL(QStringLiteral("   and P.dsTitulo ilike :texto"));
            QRY.bind(QStringLiteral("texto"), db::LikeContem(texto));
        } else if (por == QStringLiteral("Status")) {
            QRY.addSQL(QStringLiteral("   and SS.nmStatusSolicitacao ilike :texto"));
            QRY.bind(QStringLiteral("texto"), db::LikeContem(texto));
        } else {
            // Any other choice is taken as the date. dtProtocolo has a time of day, so the search
            // covers a half-open day: 05/03/2024 means from 05/03 00:00 up to, but not including,
            // 06/03 00:00, which still catches a protocol of 23:59.
            QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
            QRY.addSQL(QStringLiteral("   and P.dtProtocolo >= :dia and P.dtProtocolo < :diaSeguinte"));
            QRY.bind(QStringLiteral("dia"), d);
            QRY.bind(QStringLiteral("diaSeguinte"), d.isValid() ? d.addDays(1) : d);
        }
    }
    QRY.addSQL(QStringLiteral(" order by P.dtProtocolo desc, P.idProtocolo desc"));
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 30"));
}

// Refills both combos from idDestino and idAssunto. The order matters: MontaAssuntos reads the
// destination selected in cmbDestino, which MontaDestinos has just set.
void TfrmCadProtocolo::RetornaDados()
{
    MontaDestinos();
    MontaAssuntos();
}

// Requester, branch and date come from Local and not from the read-only boxes, which are display
// copies. The date is asked again at this moment, so it can be later than the hour on screen.
void TfrmCadProtocolo::SetInsert()
{
    SPI.setParam(QStringLiteral("nnProtocolo"), QVariant());
    SPI.setParam(QStringLiteral("dtProtocolo"), Local->DataServidor());
    SPI.setParam(QStringLiteral("dsTitulo"), edtDsTitulo->text());
    SPI.setParam(QStringLiteral("dsEMail"), edtDsEmail->text());
    SPI.setParam(QStringLiteral("dsTelefone"), edtDsTelefone->text());
    SPI.setParam(QStringLiteral("dsSolicitacao"), redDsSolicitacao->toPlainText());
    SPI.setParam(QStringLiteral("idSolicitante"), Local->idUsuario);
    SPI.setParam(QStringLiteral("idFilial"), Local->idFilialUsuario);
    // Status 1 is also the id whose name tbtIncluiClick displays, so the two must change together.
    SPI.setParam(QStringLiteral("idStatusSolicitacao"), 1);
    SPI.setParam(QStringLiteral("idStatusProducao"), 1);
    SPI.setParam(QStringLiteral("dtPrevisao"), QVariant());
    SPI.setParam(QStringLiteral("dtConclusao"), QVariant());
    SPI.setParam(QStringLiteral("nmResponsavel"), QVariant());
    SPI.setParam(QStringLiteral("idAssunto"), ui::CbbChave(cmbAssunto));
    SPI.setParam(QStringLiteral("flRejeicaoLida"), false);
}

// Works after the procedure has run, when its output parameter holds the new id; before that there
// is no key to take.
void TfrmCadProtocolo::SetKey() { ChaveID = SPI.param(QStringLiteral("idProtocolo")).toInt(); }

void TfrmCadProtocolo::SetFields()
{
    if (QRY.isEmpty())
        return;
    auto campo = [this](const char *n) { return QRY.fieldByName(QString::fromLatin1(n)); };
    ChaveID = campo("idProtocolo").asInteger();
    edtNnProtocolo->setText(campo("nnProtocolo").asString());
    const QDateTime dt = campo("dtProtocolo").asDateTime();
    // One timestamp feeds two boxes: 05/03/2024 14:30 gives 05/03/2024 here and 14:30 below. A
    // null date clears both.
    edtDtProtocolo->setText(campo("dtProtocolo").isNull() ? QString() : dt.toString(QStringLiteral("dd/MM/yyyy")));
    edtHhProtocolo->setText(campo("dtProtocolo").isNull() ? QString() : dt.toString(QStringLiteral("HH:mm")));
    edtNmFilial->setText(campo("nmFilial").asString().trimmed());
    edtNmSolicitante->setText(campo("nmSolicitante").asString().trimmed());
    edtDsEmail->setText(campo("dsEmail").asString().trimmed());
    edtDsTelefone->setText(campo("dsTelefone").asString().trimmed());
    edtNmStatusSolicitacao->setText(campo("nmStatusSolicitacao").asString().trimmed());
    edtDsTitulo->setText(campo("dsTitulo").asString().trimmed());
    // The long text is not among the columns of MontaQry, so it is read on its own, with the
    // ChaveID set above.
    redDsSolicitacao->setPlainText(
        Local->Volte(QStringLiteral("select dsSolicitacao from proProtocolo where idProtocolo = :id"),
                     QStringLiteral("dsSolicitacao"), QVariantMap{{QStringLiteral("id"), ChaveID}}, QString())
            .toString());
    idDestino = campo("idDestino").asInteger();
    idAssunto = campo("idAssunto").asInteger();
    RetornaDados();
}

void TfrmCadProtocolo::Foco() { cmbDestino->setFocus(); }

void TfrmCadProtocolo::MontaDestinos()
{
    // Destination 3 is kept out of the list, so it can't be picked for a new protocol.
    auto q = Local->NovaQuery(QStringLiteral("select idDestino, trim(nmDestino) as nmDestino from proDestino"
                                             " where idDestino <> 3 order by nmDestino"));
    ui::MontaCbb(QStringLiteral("-- Selecione um destino --"), QStringLiteral("idDestino"),
                    QStringLiteral("nmDestino"), cmbDestino, q.get(), true);
    const int i = idDestino > 0 ? ui::CbbIndiceDoObjeto(cmbDestino, idDestino) : 0;
    cmbDestino->setCurrentIndex(i);
}

// Lists the subjects of the selected destination. It writes the combo's key back to idDestino, so
// the field follows the user's choice.
void TfrmCadProtocolo::MontaAssuntos()
{
    idDestino = ui::CbbChave(cmbDestino);
    auto q = Local->NovaQuery(QStringLiteral("select idAssunto, trim(dsAssunto) as dsAssunto from proAssuntoDestino"
                                             " where idDestino = :idDestino order by dsAssunto"),
                              nullptr, QVariantMap{{QStringLiteral("idDestino"), idDestino}});
    ui::MontaCbb(QStringLiteral("-- Selecione um Assunto --"), QStringLiteral("idAssunto"),
                    QStringLiteral("dsAssunto"), cmbAssunto, q.get(), true);
    const int i = idAssunto > 0 ? ui::CbbIndiceDoObjeto(cmbAssunto, idAssunto) : 0;
    // After a change of destination, idAssunto may still hold a subject of the old one. That id is
    // not in the new list, and a negative index is turned into 0 to put the box back on its first
    // entry.
    cmbAssunto->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadProtocolo::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The inherited click may leave the screen in another operation; the defaults below would then
    // overwrite the record on display.
    if (GetOp() != TOperacao::i)
        return;
    idDestino = 0;
    idAssunto = 0;
    const QDateTime agora = Local->DataServidor();
    edtDtProtocolo->setText(agora.toString(QStringLiteral("dd/MM/yyyy")));
    edtHhProtocolo->setText(agora.toString(QStringLiteral("HH:mm")));
    // The same value serves as user id and person id: MontaQry likewise matches idPessoa with
    // idSolicitante, which SetInsert fills from idUsuario.
    const QVariantMap usuario{{QStringLiteral("id"), Local->idUsuario}};
    edtNmFilial->setText(Local->Volte(QStringLiteral("select nmFilial from tbgFilial where idFilial = :id"),
                                      QStringLiteral("nmFilial"),
                                      QVariantMap{{QStringLiteral("id"), Local->idFilialUsuario}}, QString())
                             .toString().trimmed());
    edtNmSolicitante->setText(Local->Nome);
    edtNmStatusSolicitacao->setText(
        Local->Volte(QStringLiteral("select nmStatusSolicitacao from proStatusSolicitacao where idStatusSolicitacao = 1"),
                     QStringLiteral("nmStatusSolicitacao"), QString())
            .toString().trimmed());
    edtDsEmail->setText(Local->Volte(QStringLiteral("select dsEmail from tbgPessoa where idPessoa = :id"),
                                     QStringLiteral("dsEmail"), usuario, QString())
                            .toString().trimmed());
    // The SMS phone first, the other phones when it is missing (columns of the persons registry).
    QString fone;
    // A failed phone query does not stop the inclusion: the box stays empty and tbtGravaClick asks
    // for a phone before it saves.
    try {
        fone = Local->Volte(QStringLiteral("select coalesce(cdFoneSMS, cdTelefones) as fone from tbgPessoa where idPessoa = :id"),
                            QStringLiteral("fone"), usuario, QString())
                   .toString().trimmed();
    } catch (const std::exception &) {
        fone.clear();
    }
    edtDsTelefone->setText(fone);
    RetornaDados();
}

// Answers with a message and skips the inherited click, so no edit starts here, which matches the
// empty SetUpdate.
void TfrmCadProtocolo::tbtAlteraClick()
{
    Local->MSG_OK(QStringLiteral("Não é permitido alterar nesta tela, apenas incluir."));
}

void TfrmCadProtocolo::tbtExcluiClick()
{
    Local->MSG_OK(QStringLiteral("Não é permitido excluir nesta tela, apenas incluir."));
}

// Checks the destination before the subject because it decides which subjects are listed. The
// first failure shows a message, moves the focus and returns before anything is saved. Text made
// of spaces counts as empty.
void TfrmCadProtocolo::tbtGravaClick()
{
    if (ui::CbbChave(cmbDestino) < 1) {
        Local->MSG_OK(QStringLiteral("Escolha o Destino!"), true);
        cmbDestino->setFocus();
        return;
    }
    if (ui::CbbChave(cmbAssunto) < 1) {
        Local->MSG_OK(QStringLiteral("Escolha o Assunto!"), true);
        cmbAssunto->setFocus();
        return;
    }
    if (edtDsTelefone->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Telefone!"), true);
        edtDsTelefone->setFocus();
        return;
    }
    if (edtDsTitulo->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Título!"), true);
        edtDsTitulo->setFocus();
        return;
    }
    if (redDsSolicitacao->toPlainText().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe a Descrição do Protocolo!"), true);
        redDsSolicitacao->setFocus();
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
    // The new number was sent as null, so it is read back from QRY, once the query is known to
    // hold a row.
    if (QRY.active() && !QRY.isEmpty())
        edtNnProtocolo->setText(QRY.fieldByName(QStringLiteral("nnProtocolo")).asString());
}

void TfrmCadProtocolo::MontaAnexos() { Anexos->MontaAnexos(); }

void TfrmCadProtocolo::MontaHistorico() { MontaHistoricoProtocolo(lsvHistorico, ChaveID); }

void TfrmCadProtocolo::btnAnexarClick() { Anexos->Anexar(); }
void TfrmCadProtocolo::btnDownloadClick() { Anexos->BaixaMarcados(); }
void TfrmCadProtocolo::btnExcluirAnexoClick() { Anexos->ExcluiMarcados(); }
