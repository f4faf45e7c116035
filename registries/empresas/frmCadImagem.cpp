/*
 * Builds and runs the form that keeps brand pictures in the table tbgImagem. The picture bytes
 * pass through one buffer, Arquivo: loading a row or importing a file fills it, MostraImagem
 * decodes it for display, and saving or exporting sends it on unchanged. ChaveID links the steps,
 * since it picks the row to read, change or delete and takes the new id after an insert. Reading
 * uses a plain select in QRY, while writing goes through three stored procedures whose parameters
 * the constructor declares once.
 */
#include "registries/empresas/frmCadImagem.h"
#include "registries/empresas/Imagem.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

QV_REGISTRA_TELA(TfrmCadImagem);

TfrmCadImagem::TfrmCadImagem(QWidget *parent) : TfrmCad_SP2(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("dsImagem"), QStringLiteral("Marca"), 300);
    DefineTabela(QStringLiteral("tbgImagem"), QStringLiteral("idImagem"));
    cmbLocalizaPor->addItem(QStringLiteral("Marca"));
    auto *v = new QVBoxLayout(tbsDados);
    auto *f = new QFormLayout;
    edtMarca = new QLineEdit(tbsDados);
    edtMarca->setMaxLength(250);
    f->addRow(QStringLiteral("Marca*"), edtMarca);
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Imagem"), tbsDados));
    scbImagem = new QScrollArea(tbsDados);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    scbImagem->setWidget(Image1);
    scbImagem->setWidgetResizable(true);
    v->addWidget(scbImagem, 1);
    auto *h = new QHBoxLayout;
    btnImportar = new QPushButton(QStringLiteral("Importar"), tbsDados);
    btnExportar = new QPushButton(QStringLiteral("Exportar"), tbsDados);
    rdbAjustarATela = new QRadioButton(QStringLiteral("Ajustar à tela"), tbsDados);
    rdbTamanhoReal = new QRadioButton(QStringLiteral("Tamanho real"), tbsDados);
    // Checked before the signals are connected, so this first toggle does not call MostraImagem
    // while the form is still being built.
    rdbAjustarATela->setChecked(true);
    h->addWidget(btnImportar);
    h->addWidget(btnExportar);
    h->addStretch(1);
    h->addWidget(rdbAjustarATela);
    h->addWidget(rdbTamanhoReal);
    v->addLayout(h);

    SPI.setProcName(QStringLiteral("SPItbgImagem"));
    // idImagem is an output here, as the procedure returns the new id; the update and delete
    // procedures take it as input.
    SPI.addParam(QStringLiteral("idImagem"), db::ParamDir::Out).addParam(QStringLiteral("dsImagem"))
        .addParam(QStringLiteral("nmArquivo")).addParam(QStringLiteral("imagem")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("SPUtbgImagem"));
    SPU.addParam(QStringLiteral("idImagem")).addParam(QStringLiteral("dsImagem")).addParam(QStringLiteral("nmArquivo"))
        .addParam(QStringLiteral("imagem")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDtbgImagem"));
    SPD.addParam(QStringLiteral("idImagem")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarArquivoClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarArquivoClick(); });
    // One connection covers both modes: radio buttons with the same parent exclude each other, so
    // choosing either one toggles this one.
    connect(rdbAjustarATela, &QRadioButton::toggled, this, [this] { MostraImagem(); });
}

void TfrmCadImagem::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.close();
    QRY.clearParams();
    // The constant condition lets each filter below start with "and", whichever of them apply.
    // With neither filter the query returns the whole table.
    QRY.setSQL(QStringLiteral("select I.idImagem, I.dsImagem, I.nmArquivo, I.imagem2, I.tamanho, I.tipo from tbgImagem I where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and I.idImagem = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    // In operation l with PreencherCampos set, this filter is added to the id filter rather than
    // replacing it.
    if (op == TOperacao::l) {
        // The percent signs are joined to the bound text in SQL, so typing "abc" finds names
        // containing it anywhere, in upper or lower case.
        QRY.addSQL(QStringLiteral(" and I.dsImagem ilike '%' || :texto || '%'"));
        QRY.bind(QStringLiteral("texto"), db::EscapaLike(edtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by I.dsImagem"));
    // The limit has to follow "order by", and so keeps the first 100 matches by name.
    if (op == TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
    QRY.open();
}

void TfrmCadImagem::SetInsert()
{
    SPI.setParam(QStringLiteral("dsImagem"), edtMarca->text());
    SPI.setParam(QStringLiteral("nmArquivo"), nmArquivoImportado);
    SPI.setParam(QStringLiteral("imagem"), Arquivo);
    SPI.execProc();
    // The output parameter is read only after execProc has run; ChaveID then points at the new
    // row.
    ChaveID = SPI.param(QStringLiteral("idImagem")).toInt();
}

void TfrmCadImagem::SetUpdate()
{
    SPU.setParam(QStringLiteral("idImagem"), ChaveID);
    SPU.setParam(QStringLiteral("dsImagem"), edtMarca->text());
    // Without a new import the loaded name is kept: a row loaded with "a.png" saves "a.png" again,
    // and after importing "b.jpg" it saves "b.jpg".
    SPU.setParam(QStringLiteral("nmArquivo"), nmArquivoImportado.isEmpty() ? nmArquivo : nmArquivoImportado);
    // The bytes are sent on every update, even when only the name changed, so Arquivo must still
    // hold what SetFields loaded.
    SPU.setParam(QStringLiteral("imagem"), Arquivo);
    SPU.execProc();
}

void TfrmCadImagem::SetDelete()
{
    SPD.setParam(QStringLiteral("idImagem"), ChaveID);
    SPD.execProc();
}

void TfrmCadImagem::SetFields()
{
    // With no row, the key, the fields and the picture all stay as they were.
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idImagem")).asInteger();
    edtMarca->setText(QRY.fieldByName(QStringLiteral("dsImagem")).asString());
    nmArquivo = QRY.fieldByName(QStringLiteral("nmArquivo")).asString();
    // Forgets an import made on an earlier row, whose file name SetUpdate would otherwise store on
    // this one.
    nmArquivoImportado.clear();
    // The bytes are read from column imagem2, although the procedures receive them in a parameter
    // called imagem.
    Arquivo = QRY.fieldByName(QStringLiteral("imagem2")).value().toByteArray();
    btnExportar->setEnabled(true);
    MostraImagem();
}

void TfrmCadImagem::Foco() { edtMarca->setFocus(); }

void TfrmCadImagem::MostraImagem()
{
    const QImage img = Imagem::Decodifica(Arquivo);
    if (img.isNull()) {
        Image1->clear();
        return;
    }
    if (rdbAjustarATela->isChecked()) {
        scbImagem->setWidgetResizable(true);
        const QSize area = scbImagem->viewport()->size();
        // Scaling keeps the proportions: an 800x600 picture in a 400x400 area is shown at 400x300.
        Image1->setPixmap(QPixmap::fromImage(img.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        // With automatic resizing off, the label keeps its own size, so it must be resized to the
        // picture for the scroll bars to cover all of it.
        scbImagem->setWidgetResizable(false);
        Image1->setPixmap(QPixmap::fromImage(img));
        Image1->resize(img.size());
    }
}

void TfrmCadImagem::tbtIncluiClick()
{
    // The inherited step runs first; the picture state is emptied afterwards, so a new record
    // saved without an import does not carry over the previous picture or file name.
    TfrmCad_SP2::tbtIncluiClick();
    Image1->clear();
    Arquivo.clear();
    nmArquivo.clear();
    nmArquivoImportado.clear();
    // Export stays off until SetFields loads a row; an import alone does not turn it on.
    btnExportar->setEnabled(false);
}

void TfrmCadImagem::tbtGravaClick()
{
    // A name made only of blanks counts as missing, and the inherited save is then not reached.
    if (edtMarca->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o nome da Marca"), true);
        edtMarca->setFocus();
        return;
    }
    TfrmCad_SP2::tbtGravaClick();
}

bool TfrmCadImagem::ImportaArquivo(const QString &caminho)
{
    QFile f(caminho);
    // On failure it returns before Arquivo is touched, so the picture shown so far remains.
    if (!f.open(QIODevice::ReadOnly)) {
        Local->MSG_OK(QStringLiteral("Não foi possível abrir o arquivo ") + caminho, true);
        return false;
    }
    // The import changes only the form's memory; the database gets the bytes when SetInsert or
    // SetUpdate runs.
    Arquivo = f.readAll();
    nmArquivoImportado = Imagem::NomeSemPasta(caminho);
    MostraImagem();
    return true;
}

bool TfrmCadImagem::ExportaArquivo(const QString &caminho) const
{
    QFile f(caminho);
    // A write that stores fewer bytes than Arquivo holds is reported like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(Arquivo) != Arquivo.size()) {
        Local->MSG_OK(QStringLiteral("Não foi possível gravar o arquivo ") + caminho, true);
        return false;
    }
    return true;
}

void TfrmCadImagem::btnImportarArquivoClick()
{
    const QString caminho = QFileDialog::getOpenFileName(this, QStringLiteral("Importar"), QString(), Imagem::FiltroImportacao());
    // Cancelling the dialog gives an empty path, which leaves the current picture alone.
    if (!caminho.isEmpty())
        ImportaArquivo(caminho);
}

void TfrmCadImagem::btnExportarArquivoClick()
{
    // The suggested name is the one loaded with the row, not that of a fresh import.
    const QString caminho = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), nmArquivo,
                                                         Imagem::FiltroExportacao(nmArquivo));
    if (!caminho.isEmpty())
        ExportaArquivo(caminho);
}
