/*
 * Shared screen logic for tables whose rows are places inside a city. A derived screen calls
 * Configura with its table, columns, titles and procedures, and this must happen before any query
 * or parameter is prepared, because those are built from the stored names. The city is held as
 * idCidade; the city, state and abbreviation boxes are a read-only view of it that MostraPai
 * refreshes. Loading and clearing set idCidade first and then call MostraPai, and saving sends
 * idCidade, not the displayed text.
 */
#include "registries/frmCadLugarDaCidade.h"
#include "registries/frmCadCidade.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCadLugarDaCidade::TfrmCadLugarDaCidade(QWidget *parent) : TfrmCadLugarPai(parent)
{
    EdtNome->setMaxLength(100);
    edtCidade = CampoSomenteLeitura("edtCidade");
    edtEstado = CampoSomenteLeitura("edtEstado");
    edtUF = CampoSomenteLeitura("edtUF");
    btnPai = new QPushButton(QStringLiteral("..."), tbsDados);
    btnPai->setObjectName(QStringLiteral("btnCidade"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtCidade, 1);
    linha->addWidget(btnPai);
    Formulario->addRow(QStringLiteral("Nome"), EdtNome);
    Formulario->addRow(QStringLiteral("Cidade"), linha);
    Formulario->addRow(QStringLiteral("Estado"), edtEstado);
    Formulario->addRow(QStringLiteral("UF"), edtUF);
    Formulario->addRow(lblAviso);
    // The pointer starts as null and is handed to CriaFormSP, so no city form is constructed here.
    // A result of 1 means a city was chosen and its id is in Local->Coringa; otherwise the current
    // city stays.
    connect(btnPai, &QPushButton::clicked, this, [this] {
        TfrmCadCidade *frm = nullptr;
        if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
            idCidade = Local->Coringa.toInt();
            MostraPai();
        }
    });
}

// Meant to be called once per screen: combo entries are appended, so a second call would list them
// twice. The name is added as entry 0 and the city as entry 1, an order that the search in
// MontaQry depends on.
void TfrmCadLugarDaCidade::Configura(const QString &tabela, const QString &chave, const QString &nome, int limite,
                                     const QString &tituloNome, int formatoHomologado, const QString &spi,
                                     const QString &spu, const QString &spd, const QString &aviso)
{
    Tabela = tabela;
    ChaveCampo = chave;
    DefineTabela(tabela, chave);
    NomeCampo = nome;
    Limite = limite;
    TituloNome = tituloNome;
    FormatoHomologado = formatoHomologado;
    lblAviso->setText(aviso);
    cmbLocalizaPor->addItems({tituloNome, QStringLiteral("Cidade")});
    SPI.setProcName(spi);
    SPI.addParam(chave, db::ParamDir::Out);
    SPU.setProcName(spu);
    SPU.addParam(chave);
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        sp->addParam(nome);
        sp->addParam(QStringLiteral("idCidade"));
        sp->addParam(QStringLiteral("flHomologado"));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPD.setProcName(spd);
    SPD.addParam(chave).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadLugarDaCidade::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    // QRY is reused between calls, so bindings left from an earlier filter are dropped before the
    // text changes. With key idX, name nmX and table tbgX, the statement starts "select L.idX,
    // L.nmX" and reads from tbgX. The inner joins mean that a place whose city or state row does
    // not exist is not listed.
    QRY.clearParams();
    // Table and column names come from the fixed configuration of the screen.
    QRY.setSQL(QStringLiteral("select L.%1, L.%2, L.idCidade, C.nmCidade, E.sgEstado, L.flHomologado"
                              " from %3 L join tbgCidade C on C.idCidade = L.idCidade join tbgEstado E on E.idEstado = C.idEstado"
                              " where 1 = 1").arg(ChaveCampo, NomeCampo, Tabela));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and L.%1 = :id").arg(ChaveCampo));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        // Entry 1 searches by city and anything else by place name. The '%' wildcards survive the
        // arg call because it replaces only a percent sign followed by a digit. Both forms are
        // LIKE patterns, so the bound text is escaped in either case.
        QRY.addSQL(cmbLocalizaPor->currentIndex() == 1
                       ? QStringLiteral(" and fnSemAcento(C.nmCidade) like '%' || fnSemAcento(:texto) || '%'")
                       : QStringLiteral(" and fnSemAcento(L.%1) like '%' || fnSemAcento(:texto) || '%'").arg(NomeCampo));
        QRY.bind(QStringLiteral("texto"), db::EscapaLike(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" order by C.nmCidade, L.%1").arg(NomeCampo));
    // The configured limit applies to plain listing and loading; a search is not cut short.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit %1").arg(Limite));
}

void TfrmCadLugarDaCidade::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(NomeCampo, TituloNome, 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("sgEstado"), QStringLiteral("Estado"), 50, dbg, TSemFormato);
    // The display format comes from Configura, so each derived screen can show the approval flag
    // in its own way.
    ui::AdicionaColuna(QStringLiteral("flHomologado"), QStringLiteral("Homologado"), 80, dbg, FormatoHomologado);
    dbg->refresh();
}

void TfrmCadLugarDaCidade::SetInsert()
{
    SPI.setParam(NomeCampo, EdtNome->text());
    SPI.setParam(QStringLiteral("idCidade"), idCidade);
    // A new place takes its approval from Homologa, whereas SetUpdate resends the value that was
    // loaded, so that an edit does not change it.
    SPI.setParam(QStringLiteral("flHomologado"), Homologa);
}

void TfrmCadLugarDaCidade::SetUpdate()
{
    SPU.setParam(ChaveCampo, ChaveID);
    SPU.setParam(NomeCampo, EdtNome->text());
    SPU.setParam(QStringLiteral("idCidade"), idCidade);
    SPU.setParam(QStringLiteral("flHomologado"), flHomologadoCarregado);
}

void TfrmCadLugarDaCidade::SetDelete() { SPD.setParam(ChaveCampo, ChaveID); }

// The output parameter has the configured key name, the same one declared in Configura.
void TfrmCadLugarDaCidade::SetKey() { ChaveID = SPI.param(ChaveCampo).toInt(); }

void TfrmCadLugarDaCidade::SetFields()
{
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(ChaveCampo).asInteger();
    // Keeps the trimmed name as loaded, apart from the edit, so the original remains available
    // after the user types.
    nmCarregado = QRY.fieldByName(NomeCampo).asString().trimmed();
    EdtNome->setText(nmCarregado);
    idCidade = QRY.fieldByName(QStringLiteral("idCidade")).asInteger();
    flHomologadoCarregado = QRY.fieldByName(QStringLiteral("flHomologado")).asBoolean();
    MostraPai();
}

void TfrmCadLugarDaCidade::LimpaPai()
{
    // Relies on no city having id 0: the lookup then finds nothing and MostraPai blanks the three
    // boxes.
    idCidade = 0;
    MostraPai();
}

void TfrmCadLugarDaCidade::MostraPai()
{
    db::Query q;
    q.setSQL(QStringLiteral("select rtrim(C.nmCidade) as nmCidade, rtrim(E.nmEstado) as nmEstado, rtrim(E.sgEstado) as sgEstado"
                            " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado where C.idCidade = :id"));
    q.bind(QStringLiteral("id"), idCidade);
    q.open();
    // All three boxes are written in both cases, so an id without a match leaves no text from the
    // previous city behind.
    const bool achou = !q.isEmpty();
    edtCidade->setText(achou ? q.fieldByName(QStringLiteral("nmCidade")).asString() : QString());
    edtEstado->setText(achou ? q.fieldByName(QStringLiteral("nmEstado")).asString() : QString());
    edtUF->setText(achou ? q.fieldByName(QStringLiteral("sgEstado")).asString() : QString());
}

// The order is city, state, abbreviation, and the entries are empty strings when no city is set.
QStringList TfrmCadLugarDaCidade::PaisMostrados() const { return {edtCidade->text(), edtEstado->text(), edtUF->text()}; }
