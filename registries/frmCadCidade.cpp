/*
 * Keeps the registry of cities, each tied to a state. The state is held as idEstado, while its
 * name and abbreviation are shown in two read-only fields that MostraPai refreshes, so whatever
 * changes idEstado must call MostraPai afterwards. The duplicate check and PaisMostrados read
 * those shown texts and not the id. Insert and update go through procedures with the same values,
 * apart from the direction of the key and the source of the approval flag.
 */
#include "registries/frmCadCidade.h"
#include "registries/Enderecos.h"
#include "registries/frmCadEstado.h"
#include "core/MetadadosTelas.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadCidade);

TfrmCadCidade::TfrmCadCidade(QWidget *parent) : TfrmCadLugarPai(parent)
{
    setObjectName(QStringLiteral("frmCadCidade"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgCidade"), QStringLiteral("idCidade"));
    UsaSemelhantes = true;
    TipoSemelhante = TNomesSemelhantes::Tipo::Cidade;
    // MontaQry relies on this order: index 1 searches by state, any other by city name.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Estado")});
    EdtNome->setMaxLength(100);
    edtEstado = CampoSomenteLeitura("edtEstado");
    edtUF = CampoSomenteLeitura("edtUF");
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnEstado"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtEstado, 1);
    linha->addWidget(btnPai);
    Formulario->addRow(QStringLiteral("Nome da Cidade"), EdtNome);
    Formulario->addRow(QStringLiteral("Estado"), linha);
    Formulario->addRow(QStringLiteral("UF"), edtUF);
    lblAviso->setText(QStringLiteral("(Ao alterar a cidade não é permitido mudar de estado)"));
    Formulario->addRow(lblAviso);
    connect(btnPai, &QPushButton::clicked, this, [this] {
        TfrmCadEstado *frm = nullptr;
        // A result of 1 means a state was picked, and its id is then read from Local->Coringa.
        // Otherwise the city keeps its present state.
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
            idEstado = Local->Coringa.toInt();
            MostraPai();
        }
    });

    SPI.setProcName(QStringLiteral("dbo.SPItbgCidade2"));
    // The insert returns the new key through this parameter and SetKey reads it; for the update
    // the key is an input.
    SPI.addParam(QStringLiteral("idCidade"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUtbgCidade2"));
    SPU.addParam(QStringLiteral("idCidade"));
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *c : {"nmCidade", "idEstado", "flHomologado"})
            sp->addParam(QString::fromLatin1(c));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPD.setProcName(QStringLiteral("dbo.SPDtbgCidade"));
    SPD.addParam(QStringLiteral("idCidade")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadCidade::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // The form reuses one query, and which of id and texto is bound depends on the operation, so
    // earlier bindings are dropped first.
    QRY.clearParams();
    QRY.setSQL(QStringLiteral("select C.idCidade, C.nmCidade, C.idEstado, C.flHomologado, E.nmEstado, E.sgEstado"
                              " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado where 1 = 1"));
    // An insert, an update or a fill of the fields needs one city, so the query is narrowed to
    // ChaveID.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and C.idCidade = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        // Both sides go through fnSemAcento, so accents do not decide a match, and the text may
        // stand anywhere in the name.
        QRY.addSQL(cmbLocalizaPor->currentIndex() == 1
                       ? QStringLiteral(" and fnSemAcento(E.nmEstado) like '%' || fnSemAcento(:texto) || '%'")
                       : QStringLiteral(" and fnSemAcento(C.nmCidade) like '%' || fnSemAcento(:texto) || '%'"));
        // In a like pattern % and _ are wildcards, so the typed text passes through EscapaLike
        // first.
        QRY.bind(QStringLiteral("texto"), db::EscapaLike(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by C.idCidade"));
    // A search returns all its matches; the other operations stop at 100 rows. The limit has to
    // follow the order by.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

void TfrmCadCidade::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("sgEstado"), QStringLiteral("Estado"), 50, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, dbg, TBooleanColumn);
    dbg->refresh();
}

void TfrmCadCidade::SetInsert()
{
    SPI.setParam(QStringLiteral("nmCidade"), EdtNome->text());
    SPI.setParam(QStringLiteral("idEstado"), idEstado);
    // A new city takes its approval from Homologa, whereas SetUpdate sends back the flag loaded
    // with the row, so editing a name does not change the approval.
    SPI.setParam(QStringLiteral("flHomologado"), Homologa);
}

void TfrmCadCidade::SetUpdate()
{
    SPU.setParam(QStringLiteral("idCidade"), ChaveID);
    SPU.setParam(QStringLiteral("nmCidade"), EdtNome->text());
    SPU.setParam(QStringLiteral("idEstado"), idEstado);
    SPU.setParam(QStringLiteral("flHomologado"), flHomologadoCarregado);
}

void TfrmCadCidade::SetDelete() { SPD.setParam(QStringLiteral("idCidade"), ChaveID); }

void TfrmCadCidade::SetKey() { ChaveID = SPI.param(QStringLiteral("idCidade")).toInt(); }

void TfrmCadCidade::SetFields()
{
    // With no current row the fields, the key and the state stay untouched.
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idCidade")).asInteger();
    // The trimmed name is also kept in nmCarregado, apart from the field, which the user may
    // change.
    nmCarregado = QRY.fieldByName(QStringLiteral("nmCidade")).asString().trimmed();
    EdtNome->setText(nmCarregado);
    idEstado = QRY.fieldByName(QStringLiteral("idEstado")).asInteger();
    flHomologadoCarregado = QRY.fieldByName(QStringLiteral("flHomologado")).asBoolean();
    MostraPai();
}

void TfrmCadCidade::LimpaPai()
{
    idEstado = 0;
    // Reads the state again under id 0 instead of clearing the two texts directly.
    MostraPai();
}

// Reads the name and abbreviation of the state in idEstado and shows them. When no state has that
// id, both fields are emptied, so they do not keep the previous state's text.
void TfrmCadCidade::MostraPai()
{
    db::Query q;
    q.setSQL(QStringLiteral("select rtrim(nmEstado) as nmEstado, rtrim(sgEstado) as sgEstado from tbgEstado where idEstado = :id"));
    q.bind(QStringLiteral("id"), idEstado);
    q.open();
    edtEstado->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("nmEstado")).asString());
    edtUF->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("sgEstado")).asString());
}

QString TfrmCadCidade::Duplicado(bool incluindo)
{
    // Compares by the shown state name and abbreviation, so MostraPai must have run for the
    // current idEstado.
    return TEnderecos::CidadeDuplicada(incluindo, EdtNome->text(), edtEstado->text(), edtUF->text());
}

// The order is name first, then abbreviation.
QStringList TfrmCadCidade::PaisMostrados() const { return {edtEstado->text(), edtUF->text()}; }
