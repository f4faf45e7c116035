/*
 * Builds the city screen by describing its table, fields, grid and searches to the base form. The
 * parent state is held as the key idPai: the picker sets it and MostraPai turns it into the name
 * and initials shown. Duplicado and PaisMostrados then read those shown texts, so they are right
 * only after MostraPai has run for the current key.
 */
#include "registries/enderecos/frmCadCidade.h"
#include "registries/enderecos/Enderecos.h"
#include "registries/enderecos/frmCadEstado.h"
#include "core/MetadadosTelas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"
#include "core/Telas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadCidade);

TfrmCadCidade::TfrmCadCidade(QWidget *parent) : TfrmCadLugarPai(parent)
{
    // The query ends in "where 1 = 1" so that any condition can be appended as " and ...".
    // Searches must use its aliases, C for the city and E for the state.
    Descreve({"tbgCidade", "idCidade", "dbo.SPItbgCidade2", "dbo.SPUtbgCidade2", "dbo.SPDtbgCidade"}, "C.idCidade",
             "select C.idCidade, C.nmCidade, C.idEstado, C.flHomologado, E.nmEstado, E.sgEstado"
             " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado where 1 = 1");
    ColunaPai = QStringLiteral("idEstado");
    UsaSemelhantes = true;
    TipoSemelhante = TNomesSemelhantes::Tipo::Cidade;
    DescreveNome(QStringLiteral("nmCidade"), QStringLiteral("Nome da Cidade"));
    EdtNome->setMaxLength(100);
    edtEstado = CampoSomenteLeitura("edtEstado");
    edtUF = CampoSomenteLeitura("edtUF");
    // Stored in the base's btnPai instead of a local variable, so the base form can reach the
    // button that changes the parent.
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnEstado"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtEstado, 1);
    linha->addWidget(btnPai);
    Formulario->addRow(QStringLiteral("Estado"), linha);
    Formulario->addRow(QStringLiteral("UF"), edtUF);
    lblAviso->setText(QStringLiteral("(Ao alterar a cidade não é permitido mudar de estado)"));
    Formulario->addRow(lblAviso);
    // Opens the state registry as a picker, slightly offset from this window. Only a result of 1
    // counts as a choice, with the chosen key in Local->Coringa; any other result leaves the
    // present state untouched.
    connect(btnPai, &QPushButton::clicked, this, [this] {
        TfrmCadEstado *frm = nullptr;
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
            idPai = Local->Coringa.toInt();
            MostraPai();
        }
    });

    AdicionaColunaGrade(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 200);
    AdicionaColunaGrade(QStringLiteral("sgEstado"), QStringLiteral("Estado"), 50);
    AdicionaColunaGrade(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, TBooleanColumn);
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("C.nmCidade"));
    AdicionaBuscaPorColuna(QStringLiteral("Estado"), QStringLiteral("E.nmEstado"));
}

// Looks the state up again on each call, so the two fields cannot drift from idPai. A key with no
// row, such as 0 before a state is picked, blanks both.
void TfrmCadCidade::MostraPai()
{
    db::Query q;
    q.setSQL(QStringLiteral("select rtrim(nmEstado) as nmEstado, rtrim(sgEstado) as sgEstado from tbgEstado where idEstado = :id"));
    q.bind(QStringLiteral("id"), idPai);
    q.open();
    edtEstado->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("nmEstado")).asString());
    edtUF->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("sgEstado")).asString());
}

QString TfrmCadCidade::Duplicado(bool incluindo)
{
    return TEnderecos::CidadeDuplicada(incluindo, EdtNome->text(), edtEstado->text(), edtUF->text());
}

// Same parents in the same order as in Duplicado: state name, then initials.
QStringList TfrmCadCidade::PaisMostrados() const { return {edtEstado->text(), edtUF->text()}; }
