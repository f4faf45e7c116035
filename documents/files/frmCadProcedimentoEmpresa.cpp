/*
 * Keeps the rows of tbgArquivosProcedimentos and, for a new one, publishes its PDF on the web
 * server. The constructor describes table, fields, list and searches to TfrmCad_SP, which does the
 * saving; the overrides here add what concerns the file. An insert runs from tbtIncluiClick
 * through btnArquivoClick, which picks the PDF and its stored name, to tbtGravaClick, which
 * validates, uploads and then saves. SetInsert puts the same stored name in the row, so row and
 * published file agree. ArquivoEscolhido and the text of edtArquivo carry the choice between these
 * steps.
 */
#include "documents/files/frmCadProcedimentoEmpresa.h"
#include "documents/files/ArquivosDocumentos.h"
#include "documents/files/Procedimentos.h"
#include "contracts/catalogo/UploadWeb.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/DataEdt.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <stdexcept>

QV_REGISTRA_TELA(TfrmCadProcedimentoEmpresa);

TfrmCadProcedimentoEmpresa::TfrmCadProcedimentoEmpresa(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadProcedimentoEmpresa"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgArquivosProcedimentos"), QStringLiteral("idProcedimento"));
    edtProcedimento = CampoTexto(QStringLiteral("nmProcedimento"), QStringLiteral("Procedimento"));
    edtProcedimento->setObjectName(QStringLiteral("edtProcedimento"));
    edtProcedimento->setMaxLength(200);
    // textEdited comes only from the user's typing, so the setText below does not call this
    // handler again. setText moves the cursor to the end, hence the saved position: a "b" typed
    // inside "AC" gives "AbC" with the cursor at 2, setText leaves "ABC" with it at 3, and it goes
    // back to 2.
    connect(edtProcedimento, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtProcedimento->cursorPosition();
        edtProcedimento->setText(t.toUpper());
        edtProcedimento->setCursorPosition(pos);
    });
    cbbDepartamento = CampoLista(QStringLiteral("idDepartamento"), QStringLiteral("Departamento"),
                                 QStringLiteral("select idDepartamento as chave, nmDepartamento as texto from tbgDepartamento order by nmDepartamento"),
                                 QStringLiteral("-- ESCOLHA UM DEPARTAMENTO --"));
    cbbDepartamento->setObjectName(QStringLiteral("cbbDepartamento"));
    // The choices come from vwCarreiraAtiva, while the list below takes the name from
    // folFuncionario, so the name shown for a saved procedure does not depend on that view.
    cbbResponsavel = CampoLista(QStringLiteral("idFuncionarioResponsavel"), QStringLiteral("Responsável"),
                                QStringLiteral("select idFuncionario as chave, nmFuncionario as texto from dbFolha.vwCarreiraAtiva order by nmFuncionario"),
                                QStringLiteral("-- ESCOLHA UM RESPONSÁVEL --"));
    cbbResponsavel->setObjectName(QStringLiteral("cbbResponsavel"));
    // The file: shown by the list, written only by the insert.
    edtArquivo = CampoTexto(QStringLiteral("nmArquivo"), QStringLiteral("Arquivo (pdf)"), QString());
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    // Read-only because the text is the stored name worked out by btnArquivoClick, not something
    // to type; tbtGravaClick and SetInsert both read it back from here.
    edtArquivo->setReadOnly(true);
    btnArquivo = new QToolButton(edtArquivo);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo->setText(QStringLiteral("..."));
    // The button sits inside the edit and would otherwise inherit its text cursor.
    btnArquivo->setCursor(Qt::ArrowCursor);
    auto *la = new QHBoxLayout(edtArquivo);
    la->setContentsMargins(0, 0, 2, 0);
    // The stretch takes the free width and pushes the button to the right end of the edit.
    la->addStretch();
    la->addWidget(btnArquivo);
    // Hidden until tbtIncluiClick shows it, since a file is chosen only for a new procedure.
    btnArquivo->hide();
    connect(btnArquivo, &QToolButton::clicked, this, &TfrmCadProcedimentoEmpresa::btnArquivoClick);
    edtData = CampoData(QStringLiteral("dtRevisao"), QStringLiteral("Data Procedimento"));
    edtData->setObjectName(QStringLiteral("edtData"));
    chkDesativado = CampoMarca(QStringLiteral("flDesativado"), QStringLiteral("Desativado"));
    chkDesativado->setObjectName(QStringLiteral("chkDesativado"));

    // The aliases AP, D and F are used again by the order and the searches below, so they change
    // together. The left join keeps a procedure whose employee is not found; the inner join on the
    // department drops one without a department. "where 1 = 1" lets further conditions be added
    // with "and".
    SelectDescrito = QStringLiteral(
        "select AP.*, F.nmFuncionario, D.nmDepartamento"
        "  from tbgArquivosProcedimentos AP"
        "  join tbgDepartamento D on AP.idDepartamento = D.idDepartamento"
        "  left join dbFolha.folFuncionario F on AP.idFuncionarioResponsavel = F.idFuncionario"
        " where 1 = 1");
    OrdemDescrita = QStringLiteral("AP.nmProcedimento");
    LimiteDescrito = 30;
    AdicionaBusca(QStringLiteral("Procedimento"), QStringLiteral("AP.nmProcedimento ilike :texto"));
    AdicionaBusca(QStringLiteral("Departamento"), QStringLiteral("D.nmDepartamento ilike :texto"));
    AdicionaBusca(QStringLiteral("Responsável"), QStringLiteral("F.nmFuncionario ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("nmProcedimento"), QStringLiteral("Procedimento"), 200);
    AdicionaColunaGrade(QStringLiteral("nmDepartamento"), QStringLiteral("Departamento"), 180);
    AdicionaColunaGrade(QStringLiteral("nmFuncionario"), QStringLiteral("Responsável"), 180);
    AdicionaColunaGrade(QStringLiteral("dtRevisao"), QStringLiteral("Dt. Revisão"), 90);

    // A cancelled dialog returns an empty string, which btnArquivoClick takes as "keep what was
    // there".
    EscolheArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo (pdf)"), QString(), QStringLiteral("*.pdf")); };
}

void TfrmCadProcedimentoEmpresa::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // The base may not have entered insertion; without this test the date and the button would
    // change outside an insert.
    if (GetOp() != TOperacao::i)
        return;
    // Forgets the PDF of the previous insert, so that its path is not sent for this procedure.
    ArquivoEscolhido.clear();
    // The date comes from the server, so a wrong clock on the workstation does not matter.
    edtData->setData(Local->dtServidor.date());
    btnArquivo->show();
}

void TfrmCadProcedimentoEmpresa::tbtAlteraClick()
{
    TfrmCad_SP::tbtAlteraClick();
    // The file of a saved procedure is not changed here.
    btnArquivo->hide();
}

// Only records the choice: the local path goes to ArquivoEscolhido and the stored name to the
// edit. Nothing is sent before tbtGravaClick.
void TfrmCadProcedimentoEmpresa::btnArquivoClick()
{
    // Calling an empty std::function throws, so a missing chooser counts as a cancelled one.
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    if (escolhido.isEmpty())
        return;
    try {
        ArquivoEscolhido = escolhido;
        edtArquivo->setText(documentos::NomeArmazenado(Local->DataServidor(), escolhido));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
    }
}

void TfrmCadProcedimentoEmpresa::SetInsert()
{
    TfrmCad_SP::SetInsert();
    // Trimmed just as tbtGravaClick trims the name it publishes under; if the two differed, the
    // row would point to another file.
    SPI.addParam(QStringLiteral("nmArquivo"), db::ParamDir::In, edtArquivo->text().trimmed());
}

// Validates, uploads when inserting, then lets the base save. The upload comes first so that no
// row is written when sending fails.
void TfrmCadProcedimentoEmpresa::tbtGravaClick()
{
    documentos::DadosProcedimento d;
    d.nome = edtProcedimento->text();
    d.idDepartamento = ui::CbbChaveEscolhida(cbbDepartamento);
    d.idResponsavel = ui::CbbChaveEscolhida(cbbResponsavel);
    d.arquivo = edtArquivo->text();
    d.revisao = edtData->Data();
    QString msg;
    // On a failed check the message is shown, the focus goes to the field concerned and the method
    // returns before anything is uploaded. For the file the focus goes to the button, because the
    // edit cannot be typed in.
    switch (documentos::ValidaProcedimento(d, msg)) {
    case documentos::CampoProcedimento::Nenhum:
        break;
    case documentos::CampoProcedimento::Nome: Local->MSG_OK(msg); edtProcedimento->setFocus(); return;
    case documentos::CampoProcedimento::Departamento: Local->MSG_OK(msg); cbbDepartamento->setFocus(); return;
    case documentos::CampoProcedimento::Responsavel: Local->MSG_OK(msg); cbbResponsavel->setFocus(); return;
    case documentos::CampoProcedimento::Arquivo: Local->MSG_OK(msg); btnArquivo->setFocus(); return;
    case documentos::CampoProcedimento::Data: Local->MSG_OK(msg); edtData->setFocus(); return;
    }
    // Starts as true because an alteration sends nothing and must still pass the test before the
    // save.
    UploadCompleto = true;
    // Read before the base saves, because a successful save leaves the insert state and the test
    // after it needs to know where it started.
    const bool inclusao = GetOp() == TOperacao::i;
    const QString nome = edtArquivo->text().trimmed();
    TUploadWeb web(Local->Configuracao());
    if (inclusao) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            web.Envia(ArquivoEscolhido, documentos::PastaProcedimentosWeb(), nome);
        } catch (const std::exception &e) {
            // Override cursors are stacked, so the one set above is taken off exactly once: here
            // before the message box, or after the try when the upload went through.
            QApplication::restoreOverrideCursor();
            Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
            UploadCompleto = false;
        }
        if (UploadCompleto)
            QApplication::restoreOverrideCursor();
    }
    if (!UploadCompleto)
        return;
    TfrmCad_SP::tbtGravaClick();
    // Still being in insertion after the base returns means that no row was saved. The form keeps
    // its data and ArquivoEscolhido, so another save sends the file again under the same name.
    if (inclusao && GetOp() == TOperacao::i) {
        // The insert was refused: the published file does not stay behind.
        try {
            web.Apaga(documentos::PastaProcedimentosWeb(), nome);
        } catch (const std::exception &e) {
            // A failed removal is only reported; the form stays in insertion.
            Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        }
    } else if (inclusao) {
        btnArquivo->hide();
    }
}
