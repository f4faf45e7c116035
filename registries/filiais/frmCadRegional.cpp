/*
 * Describes the regional registry and adds a colour box that the plain field description cannot
 * handle. Loading turns the text of cdCor into a colour and selects it; saving goes the other way,
 * through ValorDoCampo. The item data of the box holds the colour number, and the one item without
 * data is the entry that opens the colour dialog, so both directions depend on that item staying
 * last.
 */
#include "registries/filiais/frmCadRegional.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

QV_REGISTRA_TELA(TfrmCadRegional);

// Makes the 16 by 16 square of plain colour shown beside an entry of the colour box.
static QIcon amostra(CorRegional::TColor cor)
{
    QPixmap p(16, 16);
    p.fill(CorRegional::ParaQColor(cor));
    return QIcon(p);
}

TfrmCadRegional::TfrmCadRegional(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // Left joins keep a regional in the list when its level or assignor matches no row, as happens
    // with a 0 written for nothing chosen.
    Descreve({"tbgRegional", "idRegional"}, "R.nmRegional",
             "select R.*, N.nmNivelRegional, C.nmCedente, C.dsCedente"
             " from tbgRegional R left join audNivelRegional N on N.idNivelRegional = R.idNivelRegional"
             " left join tbgCedente C on C.idCedente = R.idCedente where 1 = 1");
    edtNmRegional = CampoTexto(QStringLiteral("nmRegional"), QStringLiteral("Nome da Regional"));
    edtNmRegional->setMaxLength(30);
    CampoDescrito(QStringLiteral("nmRegional")).apara = true;
    // Filled for an inclusion too, so a new regional can be saved; nothing chosen is written as 0.
    cmbCedente = CampoListaCadastro(QStringLiteral("idCedente"), QStringLiteral("Cedente"),
                                    QStringLiteral("select idCedente as chave, nmCedente || ' - ' || trim(coalesce(dsCedente, ''))"
                                                   " as texto from tbgCedente order by nmCedente"),
                                    QStringLiteral("TfrmCadCedente"));
    CampoDescrito(QStringLiteral("idCedente")).nuloSeVazio = false;
    cmbNivelRegional = CampoListaCadastro(QStringLiteral("idNivelRegional"), QStringLiteral("Nível da Regional"),
                                          QStringLiteral("select idNivelRegional as chave, trim(nmNivelRegional) as texto"
                                                         " from audNivelRegional order by nmNivelRegional"),
                                          QStringLiteral("TfrmCadNivelRegional"),
                                          QStringLiteral("-- SELECIONE UM NÍVEL DA REGIONAL --"));
    // As with the assignor, no choice is not written as null.
    CampoDescrito(QStringLiteral("idNivelRegional")).nuloSeVazio = false;
    cmbCor = CampoLista(QStringLiteral("cdCor"), QStringLiteral("Cor Regional: Boletim Convalescente"), QString());
    // The colour number goes in as item data, which is what EscolheCor searches and CorParaTexto
    // reads.
    for (const QString &nome : CorRegional::NomesDasCores()) {
        CorRegional::TColor c = 0;
        CorRegional::StringToColor(nome, c);
        cmbCor->addItem(amostra(c), nome, c);
    }
    // The invalid data marks this entry as the one that opens the dialog. It must remain the last
    // item, because EscolheCor inserts custom colours just before the end.
    cmbCor->addItem(QStringLiteral("Personalizada..."), QVariant());
    chkDesativada = CampoMarca(QStringLiteral("flDesativada"), QStringLiteral("Desativada"));
    chkExibeReceitaRegional = CampoMarca(QStringLiteral("flExibeReceitaRegional"),
                                         QStringLiteral("Exibir no Relatório Receita Regional Novo"));
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("R.nmRegional"));
    AdicionaBuscaPorColuna(QStringLiteral("Nível"), QStringLiteral("N.nmNivelRegional"));
    AdicionaColunaGrade(QStringLiteral("nmRegional"), QStringLiteral("Nome da Regional"), 200);
    AdicionaColunaGrade(QStringLiteral("nmCedente"), QStringLiteral("Nome do Cedente"), 200);
    AdicionaColunaGrade(QStringLiteral("dsCedente"), QStringLiteral("Descrição do Cedente"), 250);
    AdicionaColunaGrade(QStringLiteral("nmNivelRegional"), QStringLiteral("Nível"), 250);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // loading a row does not open the dialog.
    connect(cmbCor, &QComboBox::activated, this, [this](int i) {
        if (cmbCor->itemData(i).isValid())
            return;
        const QColor c = QColorDialog::getColor(Qt::white, this, QStringLiteral("Cor Regional"));
        // A cancelled dialog gives an invalid colour and selects colour 0, so the box does not
        // stay on the dialog entry.
        EscolheCor(c.isValid() ? CorRegional::DeQColor(c) : 0);
    });
}

void TfrmCadRegional::SetFields()
{
    TfrmCad_SP::SetFields();
    // Runs after the base has filled the described fields, so the colour set here is the one that
    // remains. With no current row the box is left as it was.
    if (!QRY.isEmpty() && !QRY.eof())
        EscolheCor(CorRegional::TextoParaCor(QRY.fieldByName(QStringLiteral("cdCor")).asString()));
}

QVariant TfrmCadRegional::ValorDoCampo(const CampoCadastro &c) const
{
    // The colour is replaced by its text here; the other columns keep the base's value.
    if (c.coluna == QLatin1String("cdCor"))
        return CorParaTexto();
    return TfrmCad_SP::ValorDoCampo(c);
}

// Looks the colour up by number first, so choosing the same custom colour twice adds one entry.
// With 17 items the dialog entry has index 16: a new colour is inserted at 16, the dialog entry
// moves to 17, and 16 is selected.
void TfrmCadRegional::EscolheCor(CorRegional::TColor cor)
{
    int i = cmbCor->findData(cor);
    if (i < 0) {
        i = cmbCor->count() - 1;   // before "Personalizada..."
        cmbCor->insertItem(i, amostra(cor), CorRegional::ColorToString(cor), cor);
    }
    cmbCor->setCurrentIndex(i);
}

QString TfrmCadRegional::CorParaTexto() const
{
    const QVariant v = cmbCor->currentData();
    // No selection, or the dialog entry itself, has no valid data and counts as colour 0.
    return CorRegional::CorParaTexto(v.isValid() ? v.toInt() : 0);
}
