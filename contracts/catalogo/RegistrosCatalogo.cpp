/*
 * Builds four one-table registry screens purely by description. Each constructor names its table,
 * key column and insert, update and delete procedures, then its fields, search columns and grid
 * columns; loading and saving are left to TfrmCad_SP. The order inside a constructor matters,
 * because CampoDescrito adjusts the description of a column that a CampoTexto call has introduced
 * before. The print-file registry alone adds behaviour of its own, a button that picks a file name
 * from disk.
 */
#include "contracts/catalogo/RegistrosCatalogo.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/PecasDialogo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadContaContabil);
QV_REGISTRA_TELA(TfrmCadArquivoImpressao);
QV_REGISTRA_TELA(TfrmCadServicoSemelhante);
QV_REGISTRA_TELA(TfrmCadTipoCobertura);

// The code and the description are both plain text fields, but a save message is attached to the
// code alone.
TfrmCadContaContabil::TfrmCadContaContabil(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadContaContabil"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("finContaContabil"), QStringLiteral("idConta"), QStringLiteral("SPIfinContaContabil"),
                   QStringLiteral("SPUfinContaContabil"), QStringLiteral("SPDfinContaContabil"));
    edtCdConta = CampoTexto(QStringLiteral("cdConta"), QStringLiteral("Código"));
    edtDsConta = CampoTexto(QStringLiteral("dsConta"), QStringLiteral("Descrrição"));
    CampoDescrito(QStringLiteral("cdConta")).apara = true;
    // obrigatorio holds the message to show rather than a flag, so giving a field a text here is
    // what makes it mandatory. dsConta gets none and may stay empty.
    CampoDescrito(QStringLiteral("cdConta")).obrigatorio = QStringLiteral("Informe o Código da conta.");
    CampoDescrito(QStringLiteral("dsConta")).apara = true;
    // A search entry pairs the caption the user sees with the column name that goes into the
    // query, so a caption can be reworded freely while the column has to match the table.
    AdicionaBuscaPorColuna(QStringLiteral("Codigo"), QStringLiteral("cdConta"));
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("dsConta"));
    AdicionaColunaGrade(QStringLiteral("cdConta"), QStringLiteral("Código"), 150);
    AdicionaColunaGrade(QStringLiteral("dsConta"), QStringLiteral("Descrição"), 400);
}

TfrmCadArquivoImpressao::TfrmCadArquivoImpressao(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadArquivoImpressao"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntArquivoImpressao"), QStringLiteral("idArquivoImpressao"),
                   QStringLiteral("SPIcntArquivoImpressao"), QStringLiteral("SPUcntArquivoImpressao"),
                   QStringLiteral("SPDcntArquivoImpressao"));
    edtNmArquivoImpressao = CampoTexto(QStringLiteral("nmArquivoImpressao"), QStringLiteral("Arquivo"));
    CampoDescrito(QStringLiteral("nmArquivoImpressao")).apara = true;
    CampoDescrito(QStringLiteral("nmArquivoImpressao")).obrigatorio = QStringLiteral("Informe o Arquivo.");
    // The button gets a form row of its own with an empty label, which places it under the edit it
    // fills.
    btnProcurar = Nomeado<QToolButton>(tbsDados, "btnProcurar");
    btnProcurar->setText(QStringLiteral("..."));
    FormularioDados()->addRow(QString(), btnProcurar);
    connect(btnProcurar, &QToolButton::clicked, this, &TfrmCadArquivoImpressao::btnProcurarClick);
    AdicionaBuscaPorColuna(QStringLiteral("Nome do arquivo"), QStringLiteral("nmArquivoImpressao"));
    AdicionaColunaGrade(QStringLiteral("nmArquivoImpressao"), QStringLiteral("Arquivo"), 400);
}

// Fills the name edit from a file dialog; nothing is stored until the record is saved like any
// other edit.
void TfrmCadArquivoImpressao::btnProcurarClick()
{
    // Only the name is kept: the template itself is looked for in "Relatorios" when printing.
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Arquivos do FastReport"), QString(),
        QStringLiteral("Arquivos do Fast Report (*.fr3);;Todos os Arquivos (*.*)"));
    // A cancelled dialog returns an empty string, and the name already in the edit must survive
    // that. Otherwise the folder is cut off: "C:/Modelos/contrato.fr3" leaves "contrato.fr3".
    if (!arquivo.isEmpty())
        edtNmArquivoImpressao->setText(QFileInfo(arquivo).fileName());
}

TfrmCadServicoSemelhante::TfrmCadServicoSemelhante(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadServicoSemelhante"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntServicoRelacionado"), QStringLiteral("idServicoRelacionado"),
                   QStringLiteral("SPIcntServicoRelacionado"), QStringLiteral("SPUcntServicoRelacionado"),
                   QStringLiteral("SPDcntServicoRelacionado"));
    edtNmServicoRelacionado = CampoTexto(QStringLiteral("nmServicoRelacionado"), QStringLiteral("Nome"));
    // Has to be a reference: with a copy, the two settings below would never reach the screen's
    // own field description.
    CampoCadastro &nome = CampoDescrito(QStringLiteral("nmServicoRelacionado"));
    nome.apara = true;
    nome.obrigatorio = QStringLiteral("Informe o Nome do Concorrente.");
    // Of the four registries this is the one that sets LimiteDescrito; the others keep the value
    // of the base class.
    LimiteDescrito = 50;
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("nmServicoRelacionado"));
    AdicionaColunaGrade(QStringLiteral("nmServicoRelacionado"), QStringLiteral("Nomenclatura"), 400);
}

TfrmCadTipoCobertura::TfrmCadTipoCobertura(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadTipoCobertura"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("cntTipoCobertura"), QStringLiteral("idTipoCobertura"),
                   QStringLiteral("SPIcntTipoCobertura"), QStringLiteral("SPUcntTipoCobertura"),
                   QStringLiteral("SPDcntTipoCobertura"));
    // cntTipoCobertura also feeds the type combo and the "Tipo" column of TfrmCadCobertura, so
    // renaming its columns affects that screen's SQL too.
    edtNmTipoCobertura = CampoTexto(QStringLiteral("nmTipoCobertura"), QStringLiteral("Nome"));
    CampoDescrito(QStringLiteral("nmTipoCobertura")).apara = true;
    CampoDescrito(QStringLiteral("nmTipoCobertura")).obrigatorio = QStringLiteral("Informe o Nome do tipo de cobertura.");
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("nmTipoCobertura"));
    AdicionaColunaGrade(QStringLiteral("nmTipoCobertura"), QStringLiteral("Tipo de Cobertura"), 300);
}
