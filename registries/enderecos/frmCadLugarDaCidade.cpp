/*
 * Shared set-up of the registration windows for places that belong to a city. Configura turns a
 * table, its key and its name column into the select, the form rows, the grid and the searches,
 * while saving stays with TfrmCadLugarPai. The chosen city lives in the inherited idPai: the
 * picker button or the loading of a row sets it, and MostraPai then reads the city and state texts
 * from the database.
 */
#include "registries/enderecos/frmCadLugarDaCidade.h"
#include "registries/enderecos/frmCadCidade.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCadLugarDaCidade::TfrmCadLugarDaCidade(QWidget *parent) : TfrmCadLugarPai(parent)
{
    edtCidade = CampoSomenteLeitura("edtCidade");
    edtEstado = CampoSomenteLeitura("edtEstado");
    edtUF = CampoSomenteLeitura("edtUF");
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnCidade"));
    connect(btnPai, &QPushButton::clicked, this, [this] {
        TfrmCadCidade *frm = nullptr;
        // Only a result of 1 takes the city left in Local->Coringa; any other result keeps the
        // present idPai and its texts.
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
            idPai = Local->Coringa.toInt();
            MostraPai();
        }
    });
}

void TfrmCadLugarDaCidade::Configura(const QString &tabela, const QString &chave, const QString &nome, int limite,
                                     const QString &tituloNome, int formatoHomologado, const QString &spi,
                                     const QString &spu, const QString &spd, const QString &aviso)
{
    // The inherited SetFields reads flHomologado and, through ColunaPai, idCidade from the loaded
    // row, so both must stay in the select built next.
    DescreveTabela(tabela, chave, spi, spu, spd);
    // Table and column names come from the fixed configuration of the screen.
    SelectDescrito = QStringLiteral("select L.%1, L.%2, L.idCidade, C.nmCidade, E.sgEstado, L.flHomologado"
                                    " from %3 L join tbgCidade C on C.idCidade = L.idCidade"
                                    " join tbgEstado E on E.idEstado = C.idEstado where 1 = 1").arg(chave, nome, tabela);
    OrdemDescrita = QStringLiteral("C.nmCidade, L.%1").arg(nome);
    LimiteDescrito = limite;
    ColunaPai = QStringLiteral("idCidade");
    DescreveNome(nome, QStringLiteral("Nome"));
    // DescreveNome replaces the EdtNome object, so the length limit has to be set after it.
    EdtNome->setMaxLength(100);
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtCidade, 1);
    linha->addWidget(btnPai);
    Formulario->addRow(QStringLiteral("Cidade"), linha);
    Formulario->addRow(QStringLiteral("Estado"), edtEstado);
    Formulario->addRow(QStringLiteral("UF"), edtUF);
    lblAviso->setText(aviso);
    Formulario->addRow(lblAviso);

    AdicionaColunaGrade(nome, tituloNome, 250);
    AdicionaColunaGrade(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 200);
    AdicionaColunaGrade(QStringLiteral("sgEstado"), QStringLiteral("Estado"), 50);
    AdicionaColunaGrade(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, formatoHomologado);
    // Searches use the table aliases of SelectDescrito (L, C), whereas the grid columns above use
    // the plain result names.
    AdicionaBuscaPorColuna(tituloNome, QStringLiteral("L.") + nome);
    AdicionaBuscaPorColuna(QStringLiteral("Cidade"), QStringLiteral("C.nmCidade"));
}

// Queries by idPai; an id without a city empties the three fields, so no former city stays on
// screen after LimpaPai sets idPai to 0.
void TfrmCadLugarDaCidade::MostraPai()
{
    db::Query q;
    q.setSQL(QStringLiteral("select rtrim(C.nmCidade) as nmCidade, rtrim(E.nmEstado) as nmEstado, rtrim(E.sgEstado) as sgEstado"
                            " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado where C.idCidade = :id"));
    q.bind(QStringLiteral("id"), idPai);
    q.open();
    const bool achou = !q.isEmpty();
    edtCidade->setText(achou ? q.fieldByName(QStringLiteral("nmCidade")).asString() : QString());
    edtEstado->setText(achou ? q.fieldByName(QStringLiteral("nmEstado")).asString() : QString());
    edtUF->setText(achou ? q.fieldByName(QStringLiteral("sgEstado")).asString() : QString());
}

QStringList TfrmCadLugarDaCidade::PaisMostrados() const { return {edtCidade->text(), edtEstado->text(), edtUF->text()}; }
