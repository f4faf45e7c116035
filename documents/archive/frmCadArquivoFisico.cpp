/*
 * Builds three registry screens on top of TfrmCad_SP: each constructor describes its table,
 * select, form fields, searches and grid columns to the base class, and the overridden handlers
 * add a little around the base ones. The archive and box screens follow one pattern, in which
 * starting an include or changing a combo calls propoeCodigo, and that fills a read-only code
 * field through the arquivo helpers. Both answer the alter action with a notice instead of the
 * base handler. The document series screen overrides nothing and works from its description alone.
 */
#include "documents/archive/frmCadArquivoFisico.h"
#include "documents/archive/ArquivoFisico.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/Avisos.h"
#include "core/ui/Tag.h"
#include "documents/archive/frmContratosNaCaixa.h"
#include "core/db/Query.h"

#include <QToolBar>
#include <QToolButton>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QV_REGISTRA_TELA(TfrmCadArquivo);
QV_REGISTRA_TELA(TfrmCadSerieDocumental);
QV_REGISTRA_TELA(TfrmCadCaixa);

namespace {
// Shared by the archive and box screens, so both refuse an alteration in the same words.
const QString kNaoAltera = QStringLiteral("Não será permitido fazer alterações...");
}

TfrmCadArquivo::TfrmCadArquivo(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadArquivo"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("arqArquivo"), QStringLiteral("idArquivo"));
    // The join sits inside a derived table, so outer conditions can name cdArquivo or nmFilial
    // without an alias prefix, and "where 1 = 1" lets more conditions follow with a plain "and".
    SelectDescrito = QStringLiteral(
        "select * from (select A.idArquivo, A.cdArquivo, A.idFilial, F.nmFilial"
        " from arqArquivo A join tbgFilial F on F.idFilial = A.idFilial) X where 1 = 1");
    edtCodigo = CampoTexto(QStringLiteral("cdArquivo"), QStringLiteral("Código Arquivo:"));
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setReadOnly(true);
    // The coalesce makes a null flDesativada count as active, so such branches are offered too.
    cbbFilial = CampoLista(QStringLiteral("idFilial"), QStringLiteral("Nome da Filial:"),
                           QStringLiteral("select idFilial as chave, nmFilial as texto from tbgFilial"
                                          " where not coalesce(flDesativada, false) order by nmFilial"));
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    // This signal also comes when code changes the index, for example while a record is loaded.
    // That is harmless because propoeCodigo tests the operation itself.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { propoeCodigo(); });
    OrdemDescrita = QStringLiteral("nmFilial");
    LimiteDescrito = 100;
    AdicionaBuscaPorColuna(QStringLiteral("Arquivo"), QStringLiteral("cdArquivo"));
    AdicionaBuscaPorColuna(QStringLiteral("Filial"), QStringLiteral("nmFilial"));
    AdicionaColunaGrade(QStringLiteral("cdArquivo"), QStringLiteral("Arquivo"), 80);
    AdicionaColunaGrade(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 300);
}

void TfrmCadArquivo::propoeCodigo()
{
    // A proposal needs both an include in progress and a real branch. With no current item
    // currentData() is invalid and toInt() gives 0, so the code field keeps its text.
    if (GetOp() == TOperacao::i && cbbFilial->currentData().toInt() > 0)
        edtCodigo->setText(arquivo::ProximoCdArquivo(cbbFilial->currentData().toInt()));
}

void TfrmCadArquivo::tbtIncluiClick()
{
    // The base call comes first because propoeCodigo acts only once GetOp() is i. The explicit
    // call covers a branch that is already selected, for which no index change would be signalled.
    TfrmCad_SP::tbtIncluiClick();
    propoeCodigo();
}

void TfrmCadArquivo::tbtAlteraClick()
{
    // The base handler is not called, so the click ends with this notice even at times when the
    // button is enabled.
    TAvisos::Programa().Aviso(kNaoAltera);
}

void TfrmCadArquivo::FormShow()
{
    TfrmCad_SP::FormShow();
    tbtAltera->setEnabled(false);   // archives are not altered; a save or cancel enables it again
}

void TfrmCadArquivo::Foco()
{
    cbbFilial->setFocus();
}

void TfrmCadArquivo::SetDelete()
{
    // after the delete confirmation, whatever archive is selected
    TAvisos::Programa().Aviso(QStringLiteral("Só pode excluir o último cdArquivo cadastrado..."));
    // Nothing is tested here: the deletion goes on to the base as soon as the notice call returns.
    TfrmCad_SP::SetDelete();
}

TfrmCadSerieDocumental::TfrmCadSerieDocumental(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadSerieDocumental"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("arqSerieDocumental"), QStringLiteral("idSerieDocumental"));
    // dsResumo holds the first 30 characters for the grid, while the memo field needs the whole
    // dsSerieDocumental, so both are selected.
    SelectDescrito = QStringLiteral(
        "select * from (select idSerieDocumental, nmSerieDocumental, dsSerieDocumental,"
        " left(dsSerieDocumental, 30) as dsResumo from arqSerieDocumental) X where 1 = 1");
    edtNome = CampoTexto(QStringLiteral("nmSerieDocumental"), QStringLiteral("Nome:"));
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(100);
    CampoDescrito(QStringLiteral("nmSerieDocumental")).obrigatorio = QStringLiteral("Informe o Nome da Série Documental!");
    mmoDescricao = CampoMemo(QStringLiteral("dsSerieDocumental"), QStringLiteral("Descrição:"));
    mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    OrdemDescrita = QStringLiteral("nmSerieDocumental");
    LimiteDescrito = 100;
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("nmSerieDocumental"));
    AdicionaColunaGrade(QStringLiteral("nmSerieDocumental"), QStringLiteral("Série"), 300);
    AdicionaColunaGrade(QStringLiteral("dsResumo"), QStringLiteral("Descrição"), 250);
}

TfrmCadCaixa::TfrmCadCaixa(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadCaixa"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("arqCaixa"), QStringLiteral("idCaixa"));
    // A box reaches its branch through its archive (C.idArquivo, then A.idFilial). The joins are
    // inner, so a box is listed only if its archive, series and branch rows exist. In dsStatus
    // only flAberta = 1 gives 'Aberta'; 0 and null both fall to 'Fechada'.
    SelectDescrito = QStringLiteral(
        "select * from (select C.idCaixa, C.cdCaixa, C.dsCaixa, C.idArquivo, A.cdArquivo, C.flAberta, F.nmFilial,"
        " C.idSerieDocumental, S.nmSerieDocumental,"
        " case when C.flAberta = 1 then 'Aberta' else 'Fechada' end as dsStatus, left(C.dsCaixa, 30) as dsResumo"
        " from arqCaixa C join arqArquivo A on A.idArquivo = C.idArquivo"
        " join arqSerieDocumental S on S.idSerieDocumental = C.idSerieDocumental"
        " join tbgFilial F on F.idFilial = A.idFilial) X where 1 = 1");
    edtCodigo = CampoTexto(QStringLiteral("cdCaixa"), QStringLiteral("Código:"));
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setReadOnly(true);
    // An archive coded 3 in a branch named Centro reads "3 - Centro". The query does not look at
    // flDesativada, so archives of deactivated branches are offered as well.
    cbbArquivo = CampoLista(QStringLiteral("idArquivo"), QStringLiteral("Arquivo:"),
                            QStringLiteral("select A.idArquivo as chave, A.cdArquivo || ' - ' || trim(F.nmFilial) as texto"
                                           " from arqArquivo A join tbgFilial F on F.idFilial = A.idFilial"
                                           " order by A.cdArquivo"));
    cbbArquivo->setObjectName(QStringLiteral("cbbArquivo"));
    cbbSerie = CampoLista(QStringLiteral("idSerieDocumental"), QStringLiteral("Série Documental:"),
                          QStringLiteral("select idSerieDocumental as chave, nmSerieDocumental as texto"
                                         " from arqSerieDocumental order by nmSerieDocumental"));
    cbbSerie->setObjectName(QStringLiteral("cbbSerie"));
    mmoDescricao = CampoMemo(QStringLiteral("dsCaixa"), QStringLiteral("Descrição:"));
    mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    connect(cbbArquivo, &QComboBox::currentIndexChanged, this, [this] { propoeCodigo(); });
    // The series is not an input of the code: changing it asks again for the next code of the same
    // archive.
    connect(cbbSerie, &QComboBox::currentIndexChanged, this, [this] { propoeCodigo(); });
    // "Contratos": the contracts whose file is in the list's box
    btnContratos = new QToolButton(this);
    btnContratos->setObjectName(QStringLiteral("btnContratos"));
    btnContratos->setText(QStringLiteral("Contratos"));
    SetTag(btnContratos, 102030500);
    ToolBar1->addWidget(btnContratos);
    connect(btnContratos, &QToolButton::clicked, this, [this] {
        TfrmLocalizaCaixaContrato f(this);
        // The two tests come before the field is read, so an empty list or a cursor past the end
        // passes 0 instead of reading a row that is not there.
        f.idCaixa = QRY.isEmpty() || QRY.eof() ? 0 : QRY.fieldByName(QStringLiteral("idCaixa")).asInteger();
        f.exec();
    });
    OrdemDescrita = QStringLiteral("cdCaixa");
    LimiteDescrito = 100;
    AdicionaBuscaPorColuna(QStringLiteral("Caixa"), QStringLiteral("cdCaixa"));
    AdicionaBuscaPorColuna(QStringLiteral("Filial"), QStringLiteral("nmFilial"));
    AdicionaColunaGrade(QStringLiteral("cdCaixa"), QStringLiteral("Caixa"), 80);
    AdicionaColunaGrade(QStringLiteral("cdArquivo"), QStringLiteral("Arquivo"), 60);
    AdicionaColunaGrade(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 130);
    AdicionaColunaGrade(QStringLiteral("nmSerieDocumental"), QStringLiteral("Série"), 130);
    AdicionaColunaGrade(QStringLiteral("dsStatus"), QStringLiteral("Status"), 60);
    AdicionaColunaGrade(QStringLiteral("dsResumo"), QStringLiteral("Descrição"), 200);
}

void TfrmCadCaixa::propoeCodigo()
{
    // Box codes are proposed per archive, so the key passed on is the archive's. Without a chosen
    // archive the key is 0 and the field is left as it is.
    if (GetOp() == TOperacao::i && cbbArquivo->currentData().toInt() > 0)
        edtCodigo->setText(arquivo::ProximoCdCaixa(cbbArquivo->currentData().toInt()));
}

void TfrmCadCaixa::tbtIncluiClick()
{
    // As with archives, the operation must already be i when propoeCodigo runs, hence the base
    // call first.
    TfrmCad_SP::tbtIncluiClick();
    propoeCodigo();
}

void TfrmCadCaixa::tbtAlteraClick()
{
    TAvisos::Programa().Aviso(kNaoAltera);
}

void TfrmCadCaixa::FormShow()
{
    TfrmCad_SP::FormShow();
    tbtAltera->setEnabled(false);   // boxes are not altered; a save or cancel enables it again
}

void TfrmCadCaixa::SetDelete()
{
    // after the delete confirmation, for every box
    TAvisos::Programa().Aviso(QStringLiteral("Só pode excluir o último cdCaixa cadastrado..."));
    TfrmCad_SP::SetDelete();
}
