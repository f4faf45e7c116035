/*
 * Builds the state screen by describing fields, grid and searches to the base form, with the
 * region in the role of the parent. The region is a combo box, so clearing it means moving the
 * selection, not resetting a key and its texts. Searching by initials needs a whole match, which
 * CondicaoBusca arranges by replacing the parameter that the base prepared.
 */
#include "registries/enderecos/frmCadEstado.h"
#include "core/MetadadosTelas.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadEstado);

TfrmCadEstado::TfrmCadEstado(QWidget *parent) : TfrmCadLugarPai(parent)
{
    // The region comes through a left join, so a state whose idRegiao matches no region, such as
    // 0, still shows up with an empty region name.
    Descreve({"tbgEstado", "idEstado", "dbo.SPItbgEstado2", "dbo.SPUtbgEstado2", "dbo.SPDtbgEstado"}, "E.nmEstado",
             "select E.idEstado, E.sgEstado, E.nmEstado, E.flHomologado, E.idRegiao, R.nmRegiao"
             " from tbgEstado E left join tbgRegiao R on R.idRegiao = E.idRegiao where 1 = 1");
    TravaPaiAoAlterar = false;

    edtSigla = CampoTexto(QStringLiteral("sgEstado"), QStringLiteral("Sigla"));
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    edtSigla->setMaxLength(2);
    // CampoDescrito finds a field by its column name, so it comes after the call that created the
    // field.
    CampoDescrito(QStringLiteral("sgEstado")).apara = true;
    DescreveNome(QStringLiteral("nmEstado"), QStringLiteral("Nome"));
    EdtNome->setMaxLength(40);
    cmbRegiao = CampoListaCadastro(QStringLiteral("idRegiao"), QStringLiteral("Região"),
                                   QStringLiteral("select idRegiao as chave, nmRegiao as texto from tbgRegiao order by nmRegiao"),
                                   QStringLiteral("TfrmCadRegiao"), QStringLiteral("-- Selecione uma Região --"));
    cmbRegiao->setObjectName(QStringLiteral("cmbRegiao"));
    CampoDescrito(QStringLiteral("idRegiao")).nuloSeVazio = false;   // no region is written as 0
    // The list field brings its own button; it is handed to the base as the parent button, where
    // the city screen creates one itself.
    btnPai = CampoDescrito(QStringLiteral("idRegiao")).botao;
    btnPai->setObjectName(QStringLiteral("btnRegiao"));

    AdicionaColunaGrade(QStringLiteral("sgEstado"), QStringLiteral("Sigla"), 50);
    AdicionaColunaGrade(QStringLiteral("nmEstado"), QStringLiteral("Nome do Estado"), 250);
    AdicionaColunaGrade(QStringLiteral("nmRegiao"), QStringLiteral("Região"), 250);
    AdicionaColunaGrade(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, TBooleanColumn);
    AdicionaBuscaPorColuna(QStringLiteral("Nome do Estado"), QStringLiteral("E.nmEstado"));
    // Second search added, hence item 1 in CondicaoBusca. Adding or moving a search before it
    // means changing that number too.
    AdicionaBusca(QStringLiteral("Sigla"), QStringLiteral("E.sgEstado = :texto"));
    AdicionaBuscaPorColuna(QStringLiteral("Região"), QStringLiteral("R.nmRegiao"));
}

QString TfrmCadEstado::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // The base runs first because it may fill "texto" for a partial match; inserting the same key
    // afterwards overwrites that value, so "CE" is compared as plain "CE".
    const QString c = TfrmCad_SP::CondicaoBusca(item, texto, params);
    if (item == 1)
        params.insert(QStringLiteral("texto"), texto);   // the initials are matched whole
    return c;
}

// Goes back to the first entry, or to -1, which is no selection, when the list is empty.
void TfrmCadEstado::LimpaPai() { cmbRegiao->setCurrentIndex(cmbRegiao->count() > 0 ? 0 : -1); }
